// Draws the built-in camera logos: the maker's name as a plain bold sans
// wordmark, black on a transparent background, at the pixel size the file name
// carries. They are stand-ins of our own making, not the makers' artwork.
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

struct Logo {
    const char* file;
    int width;
    int height;
    const char* text;
};

// "others.png" carries no size in its name; it is a neutral placeholder.
// Makers whose mark ships as an SVG (assets/camera/marks, fetched by
// tools/logos/fetch-simple-icons.sh) have no wordmark here.
const Logo kLogos[] = {
    {"others.png", 700, 200, "Others"},
    {"Canon_1440_301.png", 1440, 301, "Canon"},
    {"Olympus-Logo-1440-331.png", 1440, 331, "OLYMPUS"},
    {"om-system-logo-1440-240.png", 1440, 240, "OM SYSTEM"},
    {"hasselblad-logo-2500-260.png", 2500, 260, "HASSELBLAD"},
    {"Pentax_Logo-662-133.png", 662, 133, "PENTAX"},
    {"sigma-logo-2500-532.png", 2500, 532, "SIGMA"},
    {"ricoh-logo-1440-260.png", 1440, 260, "RICOH"},
    {"gopro-logo-1600-492.png", 1600, 492, "GoPro"},
    {"Phase_One_logo-1280-177.png", 1280, 177, "PHASE ONE"},
};

const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

QImage drawWordmark(const QString& family, const Logo& logo) {
    QImage image(logo.width, logo.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    // Largest pixel size whose tight text box fits 92 % of the width and 80 %
    // of the height.
    QFont font(family);
    font.setBold(true);
    const QString text = QString::fromLatin1(logo.text);
    int pixelSize = logo.height;
    QRectF box;
    for (; pixelSize > 4; --pixelSize) {
        font.setPixelSize(pixelSize);
        box = QFontMetricsF(font).tightBoundingRect(text);
        if (box.width() <= logo.width * 0.92 && box.height() <= logo.height * 0.80)
            break;
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0));
    // Centre the tight box: the baseline origin sits at -box.topLeft().
    const QPointF origin((logo.width - box.width()) / 2 - box.left(),
                         (logo.height - box.height()) / 2 - box.top());
    painter.drawText(origin, text);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: logo-gen <output folder>\n";
        return 2;
    }
    const int fontId = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
    if (fontId < 0) {
        err << "cannot load " << kFontFile << " (install fonts-dejavu-core)\n";
        return 1;
    }
    const QString family = QFontDatabase::applicationFontFamilies(fontId).value(0);
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        err << "cannot create " << out.path() << "\n";
        return 1;
    }
    for (const Logo& logo : kLogos) {
        const QString path = out.filePath(QString::fromLatin1(logo.file));
        if (!drawWordmark(family, logo).save(path, "PNG")) {
            err << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
