/*
 * Covers the call views: the pop-up's status text, the avatar's fallbacks, the menu's active-call
 * row, the pop-up's lines, badge and buttons for each kind of call, and button clicks that reach a
 * telephony rig. It also checks pulsing, repaints on an unchanged poll, and saved pictures. The
 * anonymous-namespace helpers build calls, make one active and read a named line together with its
 * visibility. The sandboxed settings and the rig last for the whole test object. initTestCase must
 * start the rig before the two tests that use routed(). Every other test builds its own
 * FritzModel.
 */
#include "devmodes/SampleData.h"
#include "model/CallPopupController.h"
#include "model/FritzModel.h"
#include "support/PaintCounter.h"
#include "support/SettingsSandbox.h"
#include "support/TelephonyRig.h"
#include "support/ViewShots.h"
#include "support/WithinWidth.h"
#include "ui/menu/ActiveCallRow.h"
#include "ui/popup/Avatar.h"
#include "ui/popup/CallPopupView.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
using Phase = LiveCall::Phase;
using Direction = LiveCall::Direction;

// Real image bytes for Avatar tests: a 40×30 solid image encoded as PNG in memory, unlike the
// "\x01\x02\x03" rows, which do not decode.
QByteArray photo()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // QBuffer writes straight into bytes, so the buffer has to be opened for writing before the
    // save or nothing lands in the array.
    image.save(&buffer, "PNG");
    return bytes;
}

// A null QString becomes nullopt, so data rows use QString() for "no value". u""_s stays a present
// but empty string, which the "empty name" and "empty origin" rows rely on.
std::optional<QString> text(const QString& t)
{
    return t.isNull() ? std::nullopt : std::optional(t);
}

// Replaces the whole live-call list with this one call and then makes it active, so the ID already
// names a call in the list.
void makeActive(FritzModel& model, const LiveCall& call)
{
    model.setLiveCalls({{call.id, call}});
    model.setActiveCallID(call.id);
}

// Returns "(hidden)" for a line that is not visible relative to view, so one string list checks
// text and visibility together. isVisibleTo does not depend on whether view itself is on screen. A
// missing child of that name would be dereferenced as null.
QString shown(const QWidget* view, const QString& name)
{
    const auto* line = view->findChild<Text*>(name);
    return line->isVisibleTo(view) ? line->text() : u"(hidden)"_s;
}

// The same visibility check as shown(), for any widget such as a button.
bool visible(const QWidget* view, const QString& name)
{
    return view->findChild<QWidget*>(name)->isVisibleTo(view);
}
} // namespace

// These types are QTest data columns, so QFETCH needs them registered as metatypes.
Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(Direction)
Q_DECLARE_METATYPE(Look::Tone)

class TestCallViews : public QObject
{
    Q_OBJECT
    SettingsSandbox m_settings;
    // routed() hands out the rig's model, whose button actions arrive in
    // m_rig.telephony->actions(). The two tests using it share that one model.
    TelephonyRig m_rig;
    FritzModel& routed() { return *m_rig.model; }

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        // The later tests count rig actions, so a rig that fails to start stops the run here.
        QVERIFY(m_rig.start());
    }

    void phaseText_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QDateTime>("connectedAt");
        QTest::addColumn<QString>("text");
        // Same start as in phaseText. The connected row adds 3480 s (58 min): 09:07:33 becomes
        // 10:05:33, shown as 10:05, minutes only. Without connectedAt the text falls back to the
        // start, 09:07.
        const QDateTime start(QDate(2026, 3, 14), QTime(9, 7, 33));
        QTest::newRow("ringing") << Phase::ringing() << QDateTime() << u"Eingehender Anruf"_s;
        QTest::newRow("dialing") << Phase::dialing() << QDateTime() << u"Ausgehender Anruf"_s;
        QTest::newRow("connected") << Phase::connected() << start.addSecs(3480) << u"Verbunden seit 10:05"_s;
        QTest::newRow("connected, never told when")
            << Phase::connected() << QDateTime() << u"Verbunden seit 09:07"_s;
        QTest::newRow("missed") << Phase::ended(true) << QDateTime() << u"Verpasster Anruf"_s;
        QTest::newRow("ended") << Phase::ended(false) << QDateTime() << u"Anruf beendet"_s;
    }
    void phaseText()
    {
        QFETCH(Phase, phase);
        QFETCH(QDateTime, connectedAt);
        QFETCH(QString, text);
        // Only the phase and the connection time vary; an invalid QDateTime in the row means the
        // call carries no connection time at all.
        const LiveCall call{.phase = phase,
                            .start = QDateTime(QDate(2026, 3, 14), QTime(9, 7, 33)),
                            .connectedAt = connectedAt.isValid() ? std::optional(connectedAt) : std::nullopt};
        QCOMPARE(CallPopupView::phaseText(call), text);
    }

    void avatarFallsBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name"); // null: none
        QTest::addColumn<Avatar::Content>("content");
        QTest::addColumn<QString>("initial");
        // Fallback order is Photo, then Initial, then Symbol. Bytes that do not decode drop to the
        // initial; a null or empty name drops to the symbol.
        QTest::newRow("photo") << photo() << u"Lena"_s << Avatar::Content::Photo << u"L"_s;
        QTest::newRow("bytes that are no image")
            << QByteArray("\x01\x02\x03") << u"Lena"_s << Avatar::Content::Initial << u"L"_s;
        QTest::newRow("no image, no name")
            << QByteArray("\x01\x02\x03") << QString() << Avatar::Content::Symbol << QString();
        QTest::newRow("empty name") << QByteArray() << u""_s << Avatar::Content::Symbol << QString();
        // The initial keeps its case and keeps a combining accent or a whole emoji with its
        // letter. It skips direction overrides and control characters; a name of only controls
        // yields the symbol.
        QTest::newRow("not upper-cased") << QByteArray() << u"élise"_s << Avatar::Content::Initial << u"é"_s;
        QTest::newRow("accent kept with its letter")
            << QByteArray() << u"e\u0301lise"_s << Avatar::Content::Initial << u"e\u0301"_s;
        QTest::newRow("emoji kept whole") << QByteArray() << u"😀 Max"_s << Avatar::Content::Initial << u"😀"_s;
        QTest::newRow("direction override first")
            << QByteArray() << u"\u202ELena"_s << Avatar::Content::Initial << u"L"_s;
        QTest::newRow("right-to-left name")
            << QByteArray() << u"שלום"_s << Avatar::Content::Initial << u"ש"_s;
        QTest::newRow("only controls")
            << QByteArray() << u"\u0007\u202E"_s << Avatar::Content::Symbol << QString();
    }
    void avatarFallsBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(Avatar::Content, content);
        QFETCH(QString, initial);
        Avatar avatar(32);
        // A null byte array means no image at all, while non-null bytes that fail to decode still
        // count as an image that was tried.
        avatar.setCall({.name = text(name),
                        .image = bytes.isNull() ? std::nullopt : std::optional(bytes),
                        .phase = Phase::ringing()});
        QCOMPARE(avatar.content(), content);
        QCOMPARE(avatar.initial(), initial);
        // Each case, including the symbol fallback, must paint something.
        QVERIFY(!avatar.grab().isNull());
    }

    void activeCallRow_data()
    {
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QString>("location"); // null: none
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("hangup");
        // The status joins the phase text and the location with " · "; an empty location is left
        // out just like a missing one. In these rows the hang-up button shows only for outgoing
        // dialing or connected calls.
        QTest::newRow("ringing") << Direction::Incoming << Phase::ringing() << u"Berlin"_s
                                 << u"Eingehender Anruf · Berlin"_s << false;
        QTest::newRow("dialing") << Direction::Outgoing << Phase::dialing() << QString()
                                 << u"Ausgehender Anruf"_s << true;
        QTest::newRow("outgoing, connected") << Direction::Outgoing << Phase::connected() << u"Mobilfunk"_s
                                             << u"Verbunden seit 09:07 · Mobilfunk"_s << true;
        QTest::newRow("outgoing, ended")
            << Direction::Outgoing << Phase::ended(false) << QString() << u"Anruf beendet"_s << false;
        QTest::newRow("incoming, connected")
            << Direction::Incoming << Phase::connected() << QString() << u"Verbunden seit 09:07"_s << false;
        QTest::newRow("empty origin")
            << Direction::Incoming << Phase::ended(true) << u""_s << u"Verpasster Anruf"_s << false;
    }
    void activeCallRow()
    {
        QFETCH(Direction, direction);
        QFETCH(Phase, phase);
        QFETCH(QString, location);
        QFETCH(QString, status);
        QFETCH(bool, hangup);
        FritzModel model;
        QWidget menu;
        // The layout reparents the row into menu, which owns it. With no active call the row
        // starts hidden.
        auto* row = new ActiveCallRow(model);
        (new QVBoxLayout(&menu))->addWidget(row);
        QVERIFY(row->isHidden());
        makeActive(model, {.id = u"7"_s,
                           .direction = direction,
                           .number = u"0301234567"_s,
                           .name = u"<b>Praxis</b>"_s,
                           .location = text(location),
                           .phase = phase,
                           .start = QDateTime(QDate(2026, 3, 14), QTime(9, 7))});
        QTRY_VERIFY(!row->isHidden());
        // Markup in a name is shown literally, and the line is kept as plain text so it is never
        // rendered.
        QCOMPARE(shown(row, u"name"_s), u"<b>Praxis</b>"_s);
        QCOMPARE(row->findChild<Text*>(u"name"_s)->textFormat(), Qt::PlainText);
        QCOMPARE(shown(row, u"status"_s), status);
        QCOMPARE(visible(row, u"hangup"_s), hangup);
        // Clearing the active ID hides the row again.
        model.setActiveCallID(std::nullopt);
        QTRY_VERIFY(row->isHidden());
    }

    void popupContent_data()
    {
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QString>("name"); // null: none
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("location"); // null: none
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("lines"); // status, title, detail, own line
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Look::Tone>("tone");
        QTest::addColumn<QStringList>("buttons");
        const QString hidden = u"(hidden)"_s;
        // Lines are status, title, detail (number · location) and own line, prefixed "an" for
        // incoming and "von" for outgoing. Without a name the number moves to the title and the
        // location alone is the detail. A missed call adds callBack only when its number can be
        // dialled; copy appears whenever there is a number.
        QTest::newRow("ringing, known caller")
            << Direction::Incoming << Phase::ringing() << u"Lena Hoffmann"_s << u"030 4829175"_s
            << u"Berlin"_s << u"040 7712345"_s
            << QStringList{u"Eingehender Anruf"_s, u"Lena Hoffmann"_s, u"030 4829175 · Berlin"_s,
                           u"an 040 7712345"_s}
            << u"phone.arrow.down.left.fill"_s << Look::Tone::Green << QStringList{u"close"_s, u"copy"_s};
        QTest::newRow("number without a name")
            << Direction::Incoming << Phase::ringing() << QString() << u"0171 2345678"_s << u"Mobilfunk"_s
            << QString() << QStringList{u"Eingehender Anruf"_s, u"0171 2345678"_s, u"Mobilfunk"_s, hidden}
            << u"phone.arrow.down.left.fill"_s << Look::Tone::Green << QStringList{u"close"_s, u"copy"_s};
        QTest::newRow("dialing") << Direction::Outgoing << Phase::dialing() << u"Praxis"_s << u"089 123"_s
                                 << QString() << u"040 7712345"_s
                                 << QStringList{u"Ausgehender Anruf"_s, u"Praxis"_s, u"089 123"_s,
                                                u"von 040 7712345"_s}
                                 << u"phone.arrow.up.right.fill"_s << Look::Tone::Green
                                 << QStringList{u"close"_s, u"copy"_s};
        QTest::newRow("connected") << Direction::Incoming << Phase::connected() << QString() << u"089 123"_s
                                   << QString() << QString()
                                   << QStringList{u"Verbunden seit 09:07"_s, u"089 123"_s, hidden, hidden}
                                   << u"phone.fill"_s << Look::Tone::Green
                                   << QStringList{u"close"_s, u"copy"_s};
        QTest::newRow("missed, with number")
            << Direction::Incoming << Phase::ended(true) << u"Lena Hoffmann"_s << u"030 4829175"_s
            << QString() << QString()
            << QStringList{u"Verpasster Anruf"_s, u"Lena Hoffmann"_s, u"030 4829175"_s, hidden}
            << u"phone.down.fill"_s << Look::Tone::Red << QStringList{u"close"_s, u"callBack"_s, u"copy"_s};
        QTest::newRow("missed, without number")
            << Direction::Incoming << Phase::ended(true) << QString() << QString() << QString() << QString()
            << QStringList{u"Verpasster Anruf"_s, u"Unbekannte Nummer"_s, hidden, hidden}
            << u"phone.down.fill"_s << Look::Tone::Red << QStringList{u"close"_s};
        QTest::newRow("missed, number that cannot be dialled")
            << Direction::Incoming << Phase::ended(true) << QString() << u"0301\uFFFD234"_s << QString()
            << QString() << QStringList{u"Verpasster Anruf"_s, u"0301\uFFFD234"_s, hidden, hidden}
            << u"phone.down.fill"_s << Look::Tone::Red << QStringList{u"close"_s, u"copy"_s};
        QTest::newRow("ended") << Direction::Outgoing << Phase::ended(false) << u"Praxis"_s << u"089 123"_s
                               << QString() << QString()
                               << QStringList{u"Anruf beendet"_s, u"Praxis"_s, u"089 123"_s, hidden}
                               << u"phone.down"_s << Look::Tone::Gray << QStringList{u"close"_s, u"copy"_s};
        QTest::newRow("markup stays text")
            << Direction::Incoming << Phase::ringing() << u"<img src=x>"_s << u"<b>1</b>"_s << QString()
            << QString() << QStringList{u"Eingehender Anruf"_s, u"<img src=x>"_s, u"<b>1</b>"_s, hidden}
            << u"phone.arrow.down.left.fill"_s << Look::Tone::Green << QStringList{u"close"_s, u"copy"_s};
        // Router text can neither turn the program's text around nor break its lines.
        QTest::newRow("number reversed by an override")
            << Direction::Incoming << Phase::ringing() << QString() << u"\u202E0301234"_s << QString()
            << u"\u202E555"_s << QStringList{u"Eingehender Anruf"_s, u"0301234"_s, hidden, u"an 555"_s}
            << u"phone.arrow.down.left.fill"_s << Look::Tone::Green << QStringList{u"close"_s, u"copy"_s};
        QTest::newRow("line breaks and controls")
            << Direction::Incoming << Phase::ringing() << u"Lena\rHoffmann\u2028"_s << u"030\u0007 4829175"_s
            << QString() << QString()
            << QStringList{u"Eingehender Anruf"_s, u"Lena Hoffmann "_s, u"030 4829175"_s, hidden}
            << u"phone.arrow.down.left.fill"_s << Look::Tone::Green << QStringList{u"close"_s, u"copy"_s};
        // A right-to-left name is wrapped in U+2068/U+2069 isolates so it cannot reorder the text
        // around it.
        QTest::newRow("right-to-left name")
            << Direction::Outgoing << Phase::dialing() << u"שלום"_s << u"089 123"_s << QString()
            << u"040 7712345"_s
            << QStringList{u"Ausgehender Anruf"_s, u"\u2068שלום\u2069"_s, u"089 123"_s, u"von 040 7712345"_s}
            << u"phone.arrow.up.right.fill"_s << Look::Tone::Green << QStringList{u"close"_s, u"copy"_s};
    }
    void popupContent()
    {
        QFETCH(Direction, direction);
        QFETCH(Phase, phase);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, location);
        QFETCH(QString, own);
        QFETCH(QStringList, lines);
        QFETCH(QString, symbol);
        QFETCH(Look::Tone, tone);
        QFETCH(QStringList, buttons);
        FritzModel model;
        CallPopupView view(model);
        makeActive(model, {.id = u"1"_s,
                           .direction = direction,
                           .number = number,
                           .name = text(name),
                           .location = text(location),
                           .ownNumber = own,
                           .phase = phase,
                           .start = QDateTime(QDate(2026, 3, 14), QTime(9, 7))});
        // The view is shown and exposed so that isVisible on the badge and buttons reports what is
        // really on screen.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStringList got;
        for (const QString& line : {u"status"_s, u"name"_s, u"detail"_s, u"own"_s}) {
            got << shown(&view, line);
            QCOMPARE(view.findChild<Text*>(line)->textFormat(), Qt::PlainText);
        }
        QCOMPARE(got, lines);
        const auto* badge = view.findChild<SymbolView*>();
        QVERIFY(badge->isVisible());
        QCOMPARE(badge->symbol(), symbol);
        QCOMPARE(badge->tone(), tone);
        // The static stateTone must agree with the badge the view picked.
        QCOMPARE(CallPopupView::stateTone(model.activeCall()), tone);
        QStringList visibleButtons;
        // Buttons are collected in child order, so each row's button list must follow that order.
        for (const SymbolButton* button : view.findChildren<SymbolButton*>())
            if (button->isVisible())
                visibleButtons << button->objectName();
        QCOMPARE(visibleButtons, buttons);
    }

    void popupWithoutCall()
    {
        FritzModel model;
        CallPopupView view(model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // With no call both lines are empty, the badge shows the plain phone symbol, only close
        // remains, and the width is still 340.
        QCOMPARE(shown(&view, u"status"_s), QString());
        QCOMPARE(shown(&view, u"name"_s), QString());
        QCOMPARE(view.findChild<SymbolView*>()->symbol(), u"phone"_s);
        QVERIFY(visible(&view, u"close"_s));
        QVERIFY(!visible(&view, u"copy"_s));
        QCOMPARE(view.width(), 340);
    }

    // The caller's photo replaces the symbol, also photo bytes that turn out to be no image.
    void popupShowsThePhoto()
    {
        FritzModel model;
        CallPopupView view(model);
        view.show();
        // Each pass first activates the call without an image so it starts from the symbol. Then
        // even bytes that fail to decode switch to the avatar, which does its own fallback.
        for (const QByteArray& bytes : {photo(), QByteArray("no image")}) {
            makeActive(model, {.id = u"1"_s, .name = u"Lena"_s, .phase = Phase::ringing()});
            QTRY_VERIFY(view.findChild<SymbolView*>()->isVisible());
            QVERIFY(!view.findChild<Avatar*>()->isVisible());
            makeActive(model, {.id = u"1"_s, .name = u"Lena"_s, .image = bytes, .phase = Phase::ringing()});
            QTRY_VERIFY(view.findChild<Avatar*>()->isVisible());
            QVERIFY(!view.findChild<SymbolView*>()->isVisible());
        }
    }

    void onlyARingingCallPulses()
    {
        FritzModel model;
        CallPopupView view(model);
        makeActive(model, {.id = u"1"_s, .phase = Phase::ringing()});
        // Ringing alone is not enough: pulsing needs the view to be visible as well, and hiding
        // the view stops it at once.
        QVERIFY(!view.isPulsing()); // hidden
        view.show();
        QTRY_VERIFY(view.isPulsing());
        makeActive(model, {.id = u"1"_s, .phase = Phase::connected()});
        QTRY_VERIFY(!view.isPulsing());
        makeActive(model, {.id = u"1"_s, .phase = Phase::ringing()});
        QTRY_VERIFY(view.isPulsing());
        view.hide();
        QVERIFY(!view.isPulsing());
    }

    void popupButtonsAct()
    {
        // The routed model makes the clicks reach the rig's telephony.
        CallPopupView view(routed());
        makeActive(routed(), {.id = u"1"_s, .number = u"030 4829175"_s, .phase = Phase::ended(true)});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Counts hide requests made to the pop-up controller.
        QSignalSpy hides(&routed().popup(), &CallPopupController::hideRequested);

        view.findChild<SymbolButton*>(u"copy"_s)->click();
        // Copy puts the number on the clipboard as shown, spaces included, and leaves the pop-up
        // open.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"030 4829175"_s);
        QCOMPARE(hides.count(), 0);

        const qsizetype before = m_rig.telephony->actions().size();
        // Call back hides once and sends one dial action with the spaces removed: "030 4829175"
        // becomes "0304829175". The action arrives later, hence QTRY.
        view.findChild<SymbolButton*>(u"callBack"_s)->click();
        QCOMPARE(hides.count(), 1);
        QTRY_COMPARE(m_rig.telephony->actions().size(), before + 1);
        QCOMPARE(m_rig.telephony->actions().last().name, u"X_AVM-DE_DialNumber"_s);
        QCOMPARE(m_rig.telephony->actions().last().arguments.values(), QStringList{u"0304829175"_s});

        view.findChild<SymbolButton*>(u"close"_s)->click();
        QCOMPARE(hides.count(), 2);
        // No pop-up button takes keyboard focus.
        for (const SymbolButton* button : view.findChildren<SymbolButton*>())
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }

    void hangUpReachesTheRouter()
    {
        QWidget menu;
        auto* row = new ActiveCallRow(routed());
        (new QVBoxLayout(&menu))->addWidget(row);
        // An outgoing connected call is a case where the row shows hang-up, so the button is there
        // to click.
        makeActive(routed(), {.id = u"2"_s, .direction = Direction::Outgoing, .phase = Phase::connected()});
        menu.show();
        QTRY_VERIFY(visible(row, u"hangup"_s));
        const qsizetype before = m_rig.telephony->actions().size();
        row->findChild<SymbolButton*>(u"hangup"_s)->click();
        QTRY_COMPARE(m_rig.telephony->actions().size(), before + 1);
        QCOMPARE(m_rig.telephony->actions().last().name, u"X_AVM-DE_DialHangup"_s);
    }

    // A poll that changes nothing these views show repaints none of them.
    void unchangedPollRepaintsNothing()
    {
        FritzModel model;
        QWidget menu;
        auto* column = new QVBoxLayout(&menu);
        auto* row = new ActiveCallRow(model);
        column->addWidget(row);
        auto* popup = new CallPopupView(model);
        column->addWidget(popup);
        const LiveCall active{.id = u"1"_s,
                              .direction = Direction::Outgoing,
                              .number = u"089 123"_s,
                              .name = u"Praxis"_s,
                              .phase = Phase::connected(),
                              .connectedAt = QDateTime::currentDateTime()};
        makeActive(model, active);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::qWait(50);
        PaintCounter rowPaints(row), popupPaints(popup);

        // Rates, recent calls, an identical live-call list and a second call all leave the active
        // call untouched. Neither view may repaint.
        model.setDownRate(99e6);
        model.setUpRate(12e6);
        model.setRecentCalls({{.kind = CallEntry::Kind::Missed, .number = u"030 1"_s}});
        model.setLiveCalls({{active.id, active}}); // the same again: nothing announced
        // Another call changes; the active one stays as it was.
        model.setLiveCalls({{active.id, active}, {u"2"_s, {.id = u"2"_s, .phase = Phase::ringing()}}});
        QTest::qWait(50);
        QCOMPARE(rowPaints.paints(), 0);
        QCOMPARE(popupPaints.paints(), 0);
    }

    void pictures()
    {
        FritzModel model;
        SampleData::fill(model);
        QWidget menu;
        // A fixed width of 370 minus 14 + 14 margins leaves 342 px for content, just over the
        // pop-up's 340.
        menu.setFixedWidth(370);
        auto* column = new QVBoxLayout(&menu);
        column->setContentsMargins(14, 14, 14, 14);
        column->addWidget(new ActiveCallRow(model));
        auto* popup = new CallPopupView(model);
        column->addWidget(popup);
        // Saves each state with appearance 1 (light) and 2 (dark). It returns what sticks out past
        // the menu's width, which must be nothing.
        const auto save = [&menu](const QString& name) {
            ViewShots::save(&menu, u"call-"_s + name + u"-light"_s, 1);
            ViewShots::save(&menu, u"call-"_s + name + u"-dark"_s, 2);
            return partsBeyondTheWidth(&menu);
        };
        QCOMPARE(save(u"none"_s), QStringList());
        SampleData::ringSampleCall(model);
        QCOMPARE(save(u"ringing"_s), QStringList());
        SampleData::missSampleCall(model);
        QCOMPARE(save(u"missed"_s), QStringList());
        // A long name with a photo, location and own number checks that the connected layout still
        // fits the width.
        makeActive(model, {.id = u"3"_s,
                           .direction = Direction::Outgoing,
                           .number = u"089 4455667"_s,
                           .name = u"Praxis Dr. Albers mit einem sehr langen Namen"_s,
                           .image = photo(),
                           .location = u"München"_s,
                           .ownNumber = u"040 7712345"_s,
                           .phase = Phase::connected(),
                           .connectedAt = QDateTime::currentDateTime()});
        QCOMPARE(save(u"connected"_s), QStringList());
    }
};

QTEST_MAIN(TestCallViews)
#include "TestCallViews.moc"
