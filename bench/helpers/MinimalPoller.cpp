// The yardstick for the CPU of a poll cycle: the three requests of a poll that changes nothing,
// sent as the program sends them (one after the other through one QNetworkAccessManager, the
// next cycle 3 s after the last answer) from a QApplication, and nothing else: no XML reading,
// no model, no Digest answer. Its GUI thread pays what Qt's network stack costs by itself.
//
//     minimal-poller   (the fake router's TR-064 port on 127.0.0.1:49000)
#include "router/TR064Client.h"
#include "router/TR064Services.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QNetworkAccessManager network;
    const std::array<std::pair<const TR064Service*, QString>, 3> actions{{
        {&TR064Services::wanCommonInterface, u"GetAddonInfos"_s},
        {&TR064Services::wanIPStatus, u"GetStatusInfo"_s},
        {&TR064Services::wanIPStatus, u"GetExternalIPAddress"_s},
    }};
    std::function<void(size_t)> send = [&](size_t step) {
        if (step == actions.size()) {
            QTimer::singleShot(3s, &network, [&send] { send(0); });
            return;
        }
        const auto& [service, action] = actions[step];
        QNetworkRequest request(QUrl(u"http://127.0.0.1:49000"_s + service->controlURL));
        request.setRawHeader("Content-Type", "text/xml; charset=\"utf-8\"");
        request.setRawHeader("SOAPAction", (service->serviceType + u'#' + action).toUtf8());
        QNetworkReply* reply = network.post(request, TR064Client::envelope(service->serviceType, action, {}));
        QObject::connect(reply, &QNetworkReply::finished, &network, [reply, step, &send] {
            reply->readAll();
            reply->deleteLater();
            send(step + 1);
        });
    };
    send(0);
    return app.exec();
}
