/*
 * Checks that `RouterWeb::url` makes an http URL from a host name, an address, or a host with a
 * port as typed. It must make none from text with a blank in it or markup.
 */
#include "ui/desktop/RouterWeb.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestRouterWeb : public QObject
{
    Q_OBJECT
private slots:
    void url_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url"); // empty: no URL, nothing opens
        QTest::newRow("name") << u"fritz.box"_s << u"http://fritz.box"_s;
        QTest::newRow("address") << u"192.168.178.1"_s << u"http://192.168.178.1"_s;
        QTest::newRow("with port, as typed") << u"fritz.box:8080"_s << u"http://fritz.box:8080"_s;
        QTest::newRow("blank inside") << u"fritz box"_s << QString();
        QTest::newRow("trailing blank") << u"fritz.box "_s << QString();
        QTest::newRow("markup") << u"<b>x</b>"_s << QString();
    }
    void url()
    {
        QFETCH(QString, host);
        QFETCH(QString, url);
        const auto formed = RouterWeb::url(host);
        // Whether a URL was formed must match whether one is expected; its text is compared only
        // when it exists.
        QCOMPARE(formed.has_value(), !url.isEmpty());
        if (formed)
            QCOMPARE(formed->toString(), url);
    }
};

QTEST_MAIN(TestRouterWeb)
#include "TestRouterWeb.moc"
