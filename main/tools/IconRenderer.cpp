// Renders the program's SVG icon into PNG files, one per size, at build time: the program then
// shows its icon without loading an SVG renderer.
//     zorvane-icon-renderer <icon.svg> <output folder> <size>...
// writes <output folder>/zorvane-<size>.png for every size.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: zorvane-icon-renderer <icon.svg> <output folder> <size>...\n", stderr);
        return 2;
    }
    QSvgRenderer design(arguments.at(1));
    if (!design.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    const QDir output(arguments.at(2));
    QDir().mkpath(output.path());
    for (const QString& sizeText : arguments.mid(3)) {
        const int size = sizeText.toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        design.render(&painter);
        painter.end();
        const QString file = output.filePath(QStringLiteral("zorvane-%1.png").arg(size));
        if (!image.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
