/*
 * Drives the phone tab through its model in a widget the width of the menu, then checks what it
 * shows and what its controls do. Most tests fill a FritzModel, wrap it in Shown and read child
 * widgets by object name, comparing symbols, colours, texts and geometry. Static CallRow and
 * PhoneTab helpers are also checked directly, without a widget. The last test runs against a fake
 * router through TelephonyRig and reads the router's recorded actions to see what clicks and key
 * presses send.
 */
#include "devmodes/SampleData.h"
#include "model/FritzModel.h"
#include "model/QueuedConfirmer.h"
#include "model/Settings.h"
#include "support/PaintCounter.h"
#include "support/SettingsSandbox.h"
#include "support/TelephonyRig.h"
#include "support/ViewShots.h"
#include "ui/look/Look.h"
#include "ui/tabs/CallRow.h"
#include "ui/tabs/PhoneTab.h"
#include "ui/tabs/TAMRow.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/RowList.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ToggleSwitch.h"

#include <QAccessible>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds an answering-machine message on machine 0 with a fixed date and a duration of "1", which
// a row shows as "1 Min"; only index, name, number and the new flag vary between callers.
TAMMessage message(int index, const QString& name, const QString& number, bool isNew)
{
    return {.tam = 0,
            .index = index,
            .name = name,
            .number = number,
            .date = u"14.11.26 18:43"_s,
            .duration = u"1"_s,
            .isNew = isNew};
}

// The tab at the menu's content width.
struct Shown
{
    // Declared before tab so the reference is bound before tab's initializer reads it; members are
    // built in declaration order, whatever the constructor's list says.
    FritzModel& model;
    PhoneTab tab{model};

    explicit Shown(FritzModel& m) : model(m)
    {
        // All geometry in these tests, such as the call list height and the column alignment,
        // assumes this fixed width.
        tab.setFixedWidth(342);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
    }
    // Searches the whole widget tree under the tab by object name and yields null when nothing
    // matches, so a renamed child shows up as a crash in the test that uses it.
    template <class T> T* find(const QString& name) { return tab.findChild<T*>(name); }
    RowList* calls() { return find<RowList>(u"calls"_s); }
    // The centre of the dial button that shows while the pointer rests on call `row`.
    QPoint dialButton(int row)
    {
        // The dial button is taken to sit at the row's right end: 9 pixels in from the right edge,
        // halfway down the row.
        const QRect rect = calls()->visualRect(calls()->model()->index(row, 0));
        return {rect.right() - 9, rect.center().y()};
    }
};

} // namespace

// Qt Test runs each private slot as a test in declaration order; a slot ending in _data supplies
// the rows for the slot of the same name, which reads them with QFETCH. m_sandbox lives for the
// whole run.
class TestPhoneTab : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    // Runs once, before any test slot.
    void initTestCase() { Look::setUpApplication(); }

    // Saves pictures of a full tab, light (1) and dark (2), with and without the pointer over a
    // call, and of an empty tab.
    void pictures()
    {
        FritzModel model;
        SampleData::fill(model);
        Shown view(model);
        ViewShots::save(&view.tab, u"phone-tab-light"_s, 1);
        ViewShots::save(&view.tab, u"phone-tab-dark"_s, 2);
        // The pointer resting on the second call shows its dial button instead of the date.
        QTest::mouseMove(view.calls()->viewport(), view.dialButton(1));
        ViewShots::save(&view.tab, u"phone-tab-hover"_s, 1);

        FritzModel empty;
        Shown nothing(empty);
        QVERIFY(nothing.find<Text>(u"noMessages"_s)->isVisible());
        QVERIFY(nothing.find<Text>(u"noCalls"_s)->isVisible());
        // With no calls the list takes no height at all, leaving only the "noCalls" hint.
        QCOMPARE(nothing.calls()->height(), 0);
        ViewShots::save(&nothing.tab, u"phone-tab-empty-light"_s, 1);
        ViewShots::save(&nothing.tab, u"phone-tab-empty-dark"_s, 2);
    }

    // Seven messages still give five visible rows: the tab shows only the first ones.
    void listsFirstFiveMessages_data()
    {
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("five") << 5 << 5;
        QTest::newRow("seven") << 7 << 5;
    }
    void listsFirstFiveMessages()
    {
        QFETCH(int, messages);
        QFETCH(int, rows);
        FritzModel model;
        QList<TAMMessage> list;
        for (int i = 0; i < messages; ++i)
            list.append(message(i, u"Anrufer %1"_s.arg(i), u"030 %1"_s.arg(i), false));
        model.setTamMessages(list);
        Shown view(model);
        // The "noMessages" hint shows only when the model has no messages.
        QCOMPARE(view.find<Text>(u"noMessages"_s)->isVisible(), messages == 0);
        int visible = 0;
        for (const TAMRow* row : view.tab.findChildren<TAMRow*>())
            if (row->isVisible()) {
                // Row names are "message" followed by the index; mid(7) drops the seven letters of
                // "message", so row "message3" must show list[3].
                QCOMPARE(row->message(), list[row->objectName().mid(7).toInt()]);
                ++visible;
            }
        // Counts visible rows only; hidden rows stay among the children.
        QCOMPARE(visible, rows);
        // The message that is not shown leaves no trace, not even a hint.
        QCOMPARE(view.tab.findChildren<TAMRow*>().size(), PhoneTab::shownMessages);
    }

    // Each row names a message state and the play symbol, play colour, caller text, bold weight
    // and call-back visibility expected for it. Tone is Red for a new message and Accent
    // otherwise; the symbol is stop while playing; the caller falls back from name to number to
    // "Unbekannt".
    void messageRow_data()
    {
        QTest::addColumn<TAMMessage>("msg");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Look::Tone>("tone");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("callBack");
        QTest::newRow("new and playing")
            << message(1, u"Lena"_s, u"030 1"_s, true) << true << u"stop.circle.fill"_s << Look::Tone::Red
            << u"Lena"_s << true << true;
        QTest::newRow("old, not playing")
            << message(2, u"Lena"_s, u"030 1"_s, false) << false << u"play.circle.fill"_s
            << Look::Tone::Accent << u"Lena"_s << false << true;
        QTest::newRow("old and playing")
            << message(2, u""_s, u"030 1"_s, false) << true << u"stop.circle.fill"_s << Look::Tone::Accent
            << u"030 1"_s << false << true;
        QTest::newRow("without number")
            << message(3, u"Lena"_s, u""_s, true) << false << u"play.circle.fill"_s << Look::Tone::Red
            << u"Lena"_s << true << false;
        // A number holding a replacement character cannot be dialled, so the call-back button
        // hides though a number is there.
        QTest::newRow("number that cannot be dialled")
            << message(5, u"Lena"_s, u"030 \uFFFD1"_s, false) << false << u"play.circle.fill"_s
            << Look::Tone::Accent << u"Lena"_s << false << false;
        QTest::newRow("nobody") << message(4, u""_s, u""_s, false) << false << u"play.circle.fill"_s
                                << Look::Tone::Accent << u"Unbekannt"_s << false << false;
    }
    void messageRow()
    {
        QFETCH(TAMMessage, msg);
        QFETCH(bool, playing);
        QFETCH(QString, symbol);
        QFETCH(Look::Tone, tone);
        QFETCH(QString, caller);
        QFETCH(bool, bold);
        QFETCH(bool, callBack);
        FritzModel model;
        model.setTamMessages({msg});
        if (playing)
            model.setPlayingID(msg.id());
        Shown view(model);
        auto* row = view.find<TAMRow>(u"message0"_s);
        auto* play = row->findChild<SymbolButton*>(u"play"_s);
        QCOMPARE(play->symbol(), symbol);
        QCOMPARE(play->palette().color(QPalette::Active, QPalette::ButtonText),
                 Look::color(tone, row->palette()));
        QCOMPARE(row->findChild<ElidedText*>(u"caller"_s)->text(), caller);
        QCOMPARE(row->findChild<ElidedText*>(u"caller"_s)->font().weight() == QFont::DemiBold, bold);
        QCOMPARE(row->findChild<Text*>(u"when"_s)->text(), u"14.11.26 18:43 · 1 Min"_s);
        QCOMPARE(row->findChild<SymbolButton*>(u"callBack"_s)->isVisible(), callBack);
        QVERIFY(row->findChild<SymbolButton*>(u"delete"_s)->isVisible());
        // A screen reader hears which message each button acts on, and that it is new, as the
        // colour and the weight show it.
        const QString which = caller + u", 14.11.26 18:43 · 1 Min"_s + (msg.isNew ? u", neu"_s : u""_s);
        for (const QString& button : {u"play"_s, u"callBack"_s, u"delete"_s})
            QCOMPARE(QAccessible::queryAccessibleInterface(row->findChild<SymbolButton*>(button))
                         ->text(QAccessible::Description),
                     which);

        // The play symbol switches back when the model stops the recording.
        model.setPlayingID(std::nullopt);
        // QTRY polls until the condition holds or times out, because the row may update through
        // the event loop rather than inside the setter.
        QTRY_COMPARE(play->symbol(), u"play.circle.fill"_s);
        // Once read, the message is no longer called new.
        msg.isNew = false;
        // A new message list reaches the rows already built, whose accessible texts must follow.
        model.setTamMessages({msg});
        QTRY_COMPARE(QAccessible::queryAccessibleInterface(play)->text(QAccessible::Description),
                     caller + u", 14.11.26 18:43 · 1 Min"_s);
    }

    // Message rows and call rows share their columns: the caller's text starts at the same
    // place, and the last button ends where the dates end.
    void messagesLineUpWithCalls()
    {
        FritzModel model;
        model.setTamMessages({message(1, u"Lena"_s, u"030 1"_s, true)});
        // One call and one message, so the tab has a call row to line the message row up against.
        model.setRecentCalls({CallEntry{.kind = CallEntry::Kind::Incoming,
                                        .name = u"Lena"_s,
                                        .number = u"030 1"_s,
                                        .date = u"14.11.26 18:42"_s}});
        Shown view(model);
        const auto* row = view.find<TAMRow>(u"message0"_s);
        const QWidget* viewport = view.calls()->viewport();
        // Both edges are mapped into the tab's coordinates so the two rows' positions compare
        // directly.
        const int callsLeft = viewport->mapTo(&view.tab, QPoint(0, 0)).x();
        const int callsRight = viewport->mapTo(&view.tab, QPoint(viewport->width(), 0)).x();
        const auto* caller = row->findChild<ElidedText*>(u"caller"_s);
        QCOMPARE(caller->mapTo(&view.tab, QPoint(0, 0)).x(),
                 callsLeft + CallRow::symbolFrame + CallRow::spacing);
        const auto* remove = row->findChild<SymbolButton*>(u"delete"_s);
        // The right edge of the delete button equals the right edge of the call list's viewport.
        QCOMPARE(remove->mapTo(&view.tab, QPoint(remove->width(), 0)).x(), callsRight);
    }

    // Rows are 36 pixels high and the list grows with them up to 220 pixels: one call gives 36 and
    // six give 216, while seven would need 252 and stay at 220.
    void callListHeight_data()
    {
        QTest::addColumn<int>("calls");
        QTest::addColumn<int>("height");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 36;
        QTest::newRow("six") << 6 << 216;
        QTest::newRow("seven scroll") << 7 << 220;
        QTest::newRow("ten scroll") << 10 << 220;
    }
    void callListHeight()
    {
        QFETCH(int, calls);
        QFETCH(int, height);
        FritzModel model;
        QList<CallEntry> list;
        for (int i = 0; i < calls; ++i)
            list.append({.number = u"030 %1"_s.arg(i), .date = u"14.11.26"_s});
        model.setRecentCalls(list);
        Shown view(model);
        QCOMPARE(PhoneTab::callListHeight(calls), height);
        // An empty list is hidden rather than drawn with no height.
        QCOMPARE(view.calls()->isVisible(), calls > 0);
        if (calls > 0)
            QCOMPARE(view.calls()->height(), height);
        // Every call stays in the model even when the list is capped; the rest are reached by
        // scrolling.
        QCOMPARE(view.calls()->model()->rowCount(), calls);
        // The scroll bar appears exactly when the rows overflow 220 pixels, from the seventh call
        // on.
        QCOMPARE(view.calls()->verticalScrollBar()->isVisible(), calls * 36 > 220);
    }

    // A long call list scrolls with a slim bar without arrows, kept apart from the dates, in the
    // text colour of the menu's light or dark look.
    void callListScrollBarIsSlim_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 1;
        QTest::newRow("dark") << 2;
    }
    void callListScrollBarIsSlim()
    {
        QFETCH(int, appearance);
        FritzModel model;
        QList<CallEntry> list;
        // Twelve calls need 432 pixels, well past the 220-pixel cap, so the bar must show.
        for (int i = 0; i < 12; ++i)
            list.append({.number = u"030 %1"_s.arg(i), .date = u"14.11.26"_s});
        model.setRecentCalls(list);
        Shown view(model);
        // Appearance 1 is light and 2 is dark, as in the test's row names.
        Look::applyAppearance(&view.tab, appearance);
        QScrollBar* bar = view.calls()->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->width() <= 10);
        // The style option is filled as for a vertical bar so the style reports the geometry it
        // really uses.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.pageStep = bar->pageStep();
        const QRect arrow =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
        QVERIFY(arrow.isEmpty());

        // Without a background: the menu's backdrop shows through around the handle.
        QImage picture(bar->size(), QImage::Format_ARGB32_Premultiplied);
        // Rendering onto a transparent image leaves uncovered pixels transparent, so only what the
        // bar draws counts.
        picture.fill(Qt::transparent);
        bar->render(&picture, {}, {}, QWidget::DrawChildren);
        int firstInk = picture.width();
        double lightness = 0;
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (const QColor pixel = picture.pixelColor(x, y); pixel.alpha() > 40) {
                    firstInk = std::min(firstInk, x);
                    lightness += pixel.lightnessF();
                    ++inked;
                }
        QVERIFY(inked > 0);
        // No ink in the three leftmost columns keeps the handle at least three pixels from the
        // dates.
        QVERIFY2(firstInk >= 3, qPrintable(QString::number(firstInk)));
        // Average ink lightness above one half means a light handle, expected in the dark look
        // only.
        QCOMPARE(lightness / inked > 0.5, appearance == 2);
    }

    // A known number adds its place to the details; the number appears there only beside a name,
    // since without one it is presumably the caller line itself. An unknown number alone leaves
    // the details empty.
    void callDetails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("details");
        QTest::addColumn<bool>("dial");
        QTest::newRow("name and known number")
            << u"Mama"_s << u"089 3318842"_s << u"089 3318842 · München"_s << true;
        QTest::newRow("known number alone") << u""_s << u"089 3318842"_s << u"München"_s << true;
        QTest::newRow("name and unknown number") << u"Mama"_s << u"12"_s << u"12"_s << true;
        QTest::newRow("unknown number alone") << u""_s << u"12"_s << u""_s << true;
        QTest::newRow("neither") << u""_s << u""_s << u""_s << false;
        QTest::newRow("name alone") << u"Mama"_s << u""_s << u""_s << false;
        // A number field holding only letters, like "anonym", still appears in the details but
        // gives nothing to dial.
        QTest::newRow("name and a number with nothing to dial")
            << u"Mama"_s << u"anonym"_s << u"anonym"_s << false;
    }
    void callDetails()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, details);
        QFETCH(bool, dial);
        const CallEntry call{.name = name, .number = number};
        QCOMPARE(CallRow::details(call), details);
        QCOMPARE(CallRow::showsDial(call, true), dial);
        // With false as the second argument, no call of any kind shows its dial button.
        QVERIFY(!CallRow::showsDial(call, false));
    }

    void callKinds_data()
    {
        QTest::addColumn<CallEntry::Kind>("kind");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Look::Tone>("tone");
        QTest::newRow("incoming") << CallEntry::Kind::Incoming << u"phone.arrow.down.left"_s
                                  << Look::Tone::Green;
        QTest::newRow("missed") << CallEntry::Kind::Missed << u"phone.down.fill"_s << Look::Tone::Red;
        QTest::newRow("outgoing") << CallEntry::Kind::Outgoing << u"phone.arrow.up.right"_s
                                  << Look::Tone::Blue;
        QTest::newRow("rejected") << CallEntry::Kind::Rejected << u"phone.down"_s << Look::Tone::Red;
        QTest::newRow("other") << CallEntry::Kind::Other << u"phone"_s << Look::Tone::Green;
    }
    void callKinds()
    {
        QFETCH(CallEntry::Kind, kind);
        QFETCH(QString, symbol);
        QFETCH(Look::Tone, tone);
        QCOMPARE(CallRow::kind(kind).symbol, symbol);
        QCOMPARE(CallRow::kind(kind).tone, tone);
    }

    // Blanks count as text for the button, which is enabled by any non-empty text.
    void dialButtonNeedsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("blanks") << u"  "_s << true;
        QTest::newRow("number") << u"030 1"_s << true;
    }
    void dialButtonNeedsText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        FritzModel model;
        Shown view(model);
        auto* field = view.find<QLineEdit>(u"number"_s);
        QCOMPARE(field->placeholderText(), u"Nummer"_s);
        QTest::keyClicks(field, typed);
        QCOMPARE(view.find<SymbolButton>(u"dial"_s)->isEnabled(), enabled);
        // Nothing that can be dialled: the model does nothing, not even show that it works.
        QTest::keyClick(field, Qt::Key_Return);
        // Trimmed empty input, as with the blanks row, must not start anything, so the model never
        // turns busy.
        if (typed.trimmed().isEmpty())
            QVERIFY(!model.busy());
        // Return leaves the typed text in the field in every case.
        QCOMPARE(field->text(), typed);
    }

    void doNotDisturbFollowsTheSetting()
    {
        FritzModel model;
        model.setDndManual(false);
        Shown view(model);
        auto* dnd = view.find<ToggleSwitch>(u"dnd"_s);
        QVERIFY(!dnd->isOn());
        QTest::mouseClick(dnd, Qt::LeftButton);
        QVERIFY(model.dndManual());
        QVERIFY(dnd->isOn());
        // Changed elsewhere (the settings window): the switch follows.
        model.setDndManual(false);
        // The switch follows a change made through the model, not only its own clicks.
        QTRY_VERIFY(!dnd->isOn());
    }

    void unchangedPollRepaintsNothing()
    {
        FritzModel model;
        SampleData::fill(model);
        Shown view(model);
        // Hovering first puts the dial button on screen, so it is part of what must not redraw.
        QTest::mouseMove(view.calls()->viewport(), view.dialButton(0));
        PaintCounter paints(&view.tab);
        QTest::qWait(50);
        // Paints from showing and hovering are dropped before the signals are sent.
        paints.reset();
        // Loaders that publish what is already shown, and one that publishes the same again.
        emit model.tamChanged();
        emit model.callListChanged();
        emit Settings::shared().changed(u"dndManual"_s);
        // A copy of the same calls passes through the setter, so only comparing contents can avoid
        // a repaint.
        model.setRecentCalls(QList<CallEntry>(model.recentCalls()));
        QTest::qWait(50);
        // A single repaint anywhere in the tab fails the test.
        QCOMPARE(paints.paints(), 0);
    }

    // Against the fake router: what the tab's controls make the router do.
    void actionsReachTheRouter()
    {
        TelephonyRig rig;
        QVERIFY(rig.start());
        FritzModel& model = *rig.model;
        // The confirmer answers each question with the next queued reply, so the test decides
        // whether a delete goes ahead.
        const auto confirmer = std::make_shared<QueuedConfirmer>();
        model.setConfirmer(confirmer);
        model.setDialPhone(QString());
        // Sample data gives the call and message numbers expected below.
        SampleData::fill(model);
        // The router holds the first sample message, so it can delete it.
        FakeTelephony::Message stored;
        stored.index = u"3"_s;
        stored.number = model.tamMessages()[0].number;
        // Without a stored message whose number matches the first sample message, the router would
        // have nothing to delete.
        rig.telephony->setMachines({{.index = u"0"_s, .messages = {stored}}});
        Shown view(model);
        // Collects the numbers dialled after action index `from`, joining each dial action's
        // argument values with commas, so each step sees only its own dialling.
        const auto dialled = [&rig](qsizetype from) {
            QStringList numbers;
            for (const auto& action : rig.telephony->actions().mid(from))
                if (action.name == u"X_AVM-DE_DialNumber")
                    numbers.append(action.arguments.values().join(u','));
            return numbers;
        };

        // Return in the field dials what was typed, and the field keeps it.
        auto* field = view.find<QLineEdit>(u"number"_s);
        QTest::keyClicks(field, u"(030) 12-34"_s);
        qsizetype before = rig.telephony->actions().size();
        QTest::keyClick(field, Qt::Key_Return);
        // Brackets, spaces and the dash are dropped: "(030) 12-34" dials as "0301234".
        QTRY_COMPARE(dialled(before), QStringList{u"0301234"_s});
        QTRY_VERIFY(!model.busy());
        QCOMPARE(field->text(), u"(030) 12-34"_s);

        // The dial button of a call row, where the pointer rests.
        before = rig.telephony->actions().size();
        QTest::mouseMove(view.calls()->viewport(), view.dialButton(2));
        // The pointer is moved onto the row first so the dial button is shown before it is
        // clicked.
        QTest::mouseClick(view.calls()->viewport(), Qt::LeftButton, {}, view.dialButton(2));
        QTRY_COMPARE(dialled(before), QStringList{u"01715550123"_s});
        QTRY_VERIFY(!model.busy());

        // The call-back button of a message.
        before = rig.telephony->actions().size();
        auto* first = view.find<TAMRow>(u"message0"_s);
        QTest::mouseClick(first->findChild<SymbolButton*>(u"callBack"_s), Qt::LeftButton);
        QTRY_COMPARE(dialled(before), QStringList{u"0304829175"_s});
        QTRY_VERIFY(!model.busy());

        // Deleting asks first; declined, nothing reaches the router.
        confirmer->enqueue(false);
        before = rig.telephony->actions().size();
        // With false queued, the question is asked once and the delete stops there.
        QTest::mouseClick(first->findChild<SymbolButton*>(u"delete"_s), Qt::LeftButton);
        QCOMPARE(confirmer->questions().size(), 1);
        QCOMPARE(confirmer->questions()[0].title, u"Nachricht löschen?"_s);
        // Waits 200 ms so a delete sent late would still be counted before the next check.
        QTest::qWait(200);
        QCOMPARE(rig.telephony->actions().size(), before);
        confirmer->enqueue(true);
        QTest::mouseClick(first->findChild<SymbolButton*>(u"delete"_s), Qt::LeftButton);
        QCOMPARE(confirmer->questions().size(), 2);
        QTRY_VERIFY(rig.telephony->actions().size() > before);
        // The first action after the confirmed click must be the delete itself.
        QCOMPARE(rig.telephony->actions()[before].name, u"DeleteMessage"_s);
        QTRY_VERIFY(!model.busy());
    }
};

// Generates main, which creates the application and runs every test slot; the .moc include
// supplies the meta-object code that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_MAIN(TestPhoneTab)
#include "TestPhoneTab.moc"
