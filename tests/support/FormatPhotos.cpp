/*
 * Writes small test photos in several formats with libvips, libheif and exiv2, and reads back what
 * libvips reports about a file. Every photo starts from the same four-colour pattern.
 * writeFormatPhoto turns that pattern into a file for each PhotoKind, and expectedPicture gives
 * the upright picture a decoder should yield, flattened onto white. decodedFacts reopens a file
 * and collects its loader, interpretation, bands, bit depth, size, EXIF orientation, make and ICC
 * colour space. Both entry points call started first; library errors checked here become
 * std::runtime_error carrying the library's message.
 */
#include "support/FormatPhotos.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTransform>

#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>
#include <vips/vips.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace quorvel::test {

namespace {

// Marked noreturn so callers need no return value after a failed check.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what);
}

// Deleter that drops the GObject reference and skips null. Reassigning or resetting an Image
// therefore releases the previous VipsImage.
struct Unref {
    void operator()(VipsImage* image) const {
        if (image)
            g_object_unref(image);
    }
};
using Image = std::unique_ptr<VipsImage, Unref>;

void started() {
    // A function-local static runs VIPS_INIT once per process; later calls only read the stored
    // result.
    static const bool ok = VIPS_INIT("quorvel-tests") == 0;
    if (!ok)
        fail("libvips does not start");
}

// Quarters of distinct colours, so that a turned or mirrored picture shows.
QColor quarterColour(int x, int y) {
    // The halves split at width / 2 and height / 2, giving four colours that a turn or a mirror
    // would move.
    const bool right = x >= kFormatPhotoWidth / 2;
    const bool bottom = y >= kFormatPhotoHeight / 2;
    if (!right && !bottom)
        return QColor(180, 50, 40);
    if (right && !bottom)
        return QColor(60, 150, 70);
    // Top-left has already returned, so a pixel that is not on the right here is bottom-left.
    if (!right)
        return QColor(50, 70, 170);
    return QColor(220, 200, 60);
}

QImage pattern(bool transparentCorner) {
    QImage image(kFormatPhotoWidth, kFormatPhotoHeight, QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor colour = quarterColour(x, y);
            // Only the bottom-right quarter loses its alpha, so a decoder that drops transparency
            // shows it in one known place.
            if (transparentCorner && x >= kFormatPhotoWidth / 2 && y >= kFormatPhotoHeight / 2)
                colour.setAlpha(0);
            image.setPixelColor(x, y, colour);
        }
    }
    return image;
}

// The picture as a libvips image of 3 (or 4, with alpha) bands.
Image vipsOf(const QImage& picture, bool alpha) {
    // RGBA8888 stores each pixel as four bytes in R, G, B, A order. Copying only the first three
    // bytes of each pixel drops the alpha for a three-band image.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    const int bands = alpha ? 4 : 3;
    std::string pixels;
    pixels.reserve(size_t(rgba.width()) * rgba.height() * bands);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* line = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            pixels.append(reinterpret_cast<const char*>(line + 4 * x), bands);
    }
    // The pixels are copied, so the local string can be freed when this function returns.
    Image image(vips_image_new_from_memory_copy(pixels.data(), pixels.size(), rgba.width(), rgba.height(),
                                                bands, VIPS_FORMAT_UCHAR));
    if (!image)
        fail("cannot make the picture");
    // Tagged as sRGB so that later colour-space and ICC calls treat the bands as sRGB.
    image->Type = VIPS_INTERPRETATION_sRGB;
    return image;
}

// An EXIF block ("Exif\0\0" and a TIFF structure) with an iPhone's tags.
std::string exifBlock(int orientation) {
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Apple";
    exif["Exif.Image.Model"] = "iPhone 14 Pro";
    exif["Exif.Image.Orientation"] = uint16_t(orientation);
    exif["Exif.Photo.DateTimeOriginal"] = "2026:12:15 10:30:00";
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 120);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(178, 100);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(64);
    exif["Exif.Photo.FocalLength"] = Exiv2::URational(686, 100);
    exif["Exif.Photo.LensModel"] = "iPhone 14 Pro back triple camera 6.86mm f/1.78";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    // The degree, minute and second triples are parsed from text into unsigned rationals and added
    // by key.
    for (const auto& [key, degrees] : {std::pair{"Exif.GPSInfo.GPSLatitude", "43/1 28/1 281/100"},
                                       std::pair{"Exif.GPSInfo.GPSLongitude", "11/1 53/1 645/100"}}) {
        Exiv2::URationalValue value;
        value.read(degrees);
        exif.add(Exiv2::ExifKey(key), &value);
    }
    Exiv2::Blob tiff;
    // The TIFF structure is written big-endian; the 6-byte Exif header is prepended below.
    Exiv2::ExifParser::encode(tiff, Exiv2::bigEndian, exif);
    // An explicit length is needed because the literal contains NUL bytes.
    std::string block("Exif\0\0", 6);
    block.append(reinterpret_cast<const char*>(tiff.data()), tiff.size());
    return block;
}

void setExif(VipsImage* image, int orientation) {
    const std::string block = exifBlock(orientation);
    vips_image_set_blob_copy(image, VIPS_META_EXIF_NAME, block.data(), block.size());
    // The orientation is also stored as its own metadata entry, so it agrees with the tag inside
    // the EXIF block.
    vips_image_set_int(image, VIPS_META_ORIENTATION, orientation);
}

void checked(int status, const char* what) {
    if (status != 0) {
        // The buffer is copied and then cleared, so a later failure's message does not include
        // this one.
        const std::string cause = vips_error_buffer();
        vips_error_clear();
        fail(std::string(what) + ": " + cause);
    }
}

Image withProfile(VipsImage* in, const char* profile) {
    VipsImage* out = nullptr;
    // The input is declared as sRGB and converted to the named profile; the result is held by the
    // returned Image.
    checked(vips_icc_transform(in, &out, profile, "input_profile", "srgb", nullptr),
            "cannot convert the colours");
    return Image(out);
}

// libvips writes no EXIF into a TIFF: exiv2 adds it afterwards.
void writeTiffExif(const QString& path) {
    std::unique_ptr<Exiv2::Image> image(
        Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString()).release());
    image->readMetadata();
    Exiv2::ExifData parsed;
    const std::string block = exifBlock(1);
    // Decoding starts past the 6-byte Exif header, so exiv2 sees the TIFF structure only.
    Exiv2::ExifParser::decode(parsed, reinterpret_cast<const Exiv2::byte*>(block.data()) + 6,
                              uint32_t(block.size() - 6));
    for (const Exiv2::Exifdatum& datum : parsed) {
        // Only the Image, Photo and GPSInfo groups are copied into the file's EXIF; other groups
        // from the parse are not carried over.
        if (datum.groupName() == "Image" || datum.groupName() == "Photo" || datum.groupName() == "GPSInfo")
            image->exifData()[datum.key()] = datum.value();
    }
    // Rewrites the TIFF file on disk with the merged EXIF.
    image->writeMetadata();
}

void heifCheck(heif_error error, const char* what) {
    if (error.code != heif_error_Ok)
        fail(std::string(what) + ": " + error.message);
}

// As a phone writes it: the sensor's pixels (the picture turned a quarter
// to the left), a transform in the file that turns it upright when decoded,
// and EXIF orientation 6 saying the same.
void writeTurnedHeic(const QString& path) {
    // RGB888 gives three bytes per pixel, which matches the interleaved RGB plane created below.
    const QImage upright = pattern(false).convertToFormat(QImage::Format_RGB888);
    QTransform left;
    left.rotate(-90);
    // After the quarter turn the stored image is height × width of the pattern.
    const QImage stored = upright.transformed(left);
    const int width = stored.width();
    const int height = stored.height();

    heif_image* image = nullptr;
    heifCheck(heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image),
              "heif image");
    std::unique_ptr<heif_image, void (*)(const heif_image*)> imageHeld(image, heif_image_release);
    heifCheck(heif_image_add_plane(image, heif_channel_interleaved, width, height, 8), "heif plane");
    int stride = 0;
    // The plane stride can exceed width × 3, so rows are copied one at a time.
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y)
        std::memcpy(plane + y * stride, stored.constScanLine(y), size_t(width) * 3);

    std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(), heif_context_free);
    heif_encoder* encoder = nullptr;
    heifCheck(heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder),
              "no HEVC encoder");
    std::unique_ptr<heif_encoder, void (*)(heif_encoder*)> encoderHeld(encoder, heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder, 92);
    std::unique_ptr<heif_encoding_options, void (*)(heif_encoding_options*)> options(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    // The file's transform turns a quarter clockwise, which undoes the left turn when the image is
    // decoded.
    options->image_orientation = heif_orientation_rotate_90_cw;
    heif_image_handle* handle = nullptr;
    heifCheck(heif_context_encode_image(context.get(), image, encoder, options.get(), &handle),
              "heif encode");
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> handleHeld(
        handle, heif_image_handle_release);
    const std::string block = exifBlock(6);
    // libheif is given the TIFF structure only, past the "Exif\0\0" header.
    heifCheck(heif_context_add_exif_metadata(context.get(), handle, block.data() + 6, int(block.size() - 6)),
              "heif exif");
    heifCheck(heif_context_write_to_file(context.get(), QFile::encodeName(path).constData()), "heif write");
}

} // namespace

const std::vector<FormatCase>& formatCases() {
    // Each case has a kind, a base name and an extension. The extension case varies (HEIC, jpeg),
    // and the file becomes name.extension.
    static const std::vector<FormatCase> cases = {
        {PhotoKind::Jpeg, "plain", "jpg"},         {PhotoKind::HeicTurned, "heic-turned", "HEIC"},
        {PhotoKind::PngAlpha, "png-alpha", "png"}, {PhotoKind::Tiff16, "tiff-16bit", "tif"},
        {PhotoKind::CmykJpeg, "cmyk", "jpeg"},     {PhotoKind::Grey, "grey", "jpg"},
        {PhotoKind::Webp, "webp", "webp"},
    };
    return cases;
}

QImage expectedPicture(PhotoKind kind) {
    QImage flat(kFormatPhotoWidth, kFormatPhotoHeight, QImage::Format_RGB32);
    // White under the pattern stands in for the transparent quarter of the PNG, as a flattened
    // decode would show it.
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, pattern(kind == PhotoKind::PngAlpha));
    }
    if (kind == PhotoKind::Grey)
        return flat.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    return flat;
}

QString writeFormatPhoto(const QString& folder, const FormatCase& photo) {
    started();
    const QString path = QDir(folder).filePath(QStringLiteral("%1.%2").arg(photo.name, photo.extension));
    const QByteArray target = QFile::encodeName(path);
    // HEIC is written entirely with libheif, including its own EXIF with orientation 6, and never
    // reaches the libvips path.
    if (photo.kind == PhotoKind::HeicTurned) {
        writeTurnedHeic(path);
        return path;
    }
    // Only the PNG case keeps an alpha band.
    Image image = vipsOf(pattern(photo.kind == PhotoKind::PngAlpha), photo.kind == PhotoKind::PngAlpha);
    // Every libvips-written kind carries orientation 1, so its pixels are already upright.
    setExif(image.get(), 1);
    switch (photo.kind) {
    case PhotoKind::Jpeg:
        image = withProfile(image.get(), "srgb");
        checked(vips_jpegsave(image.get(), target.constData(), "Q", 95, nullptr), "jpeg");
        break;
    case PhotoKind::PngAlpha:
        checked(vips_pngsave(image.get(), target.constData(), nullptr), "png");
        break;
    case PhotoKind::Tiff16: {
        VipsImage* wide = nullptr;
        // RGB16 widens each band to 16 bits, which the tiff-16bit case needs.
        checked(vips_colourspace(image.get(), &wide, VIPS_INTERPRETATION_RGB16, nullptr), "16 bits");
        image.reset(wide);
        checked(vips_tiffsave(image.get(), target.constData(), nullptr), "tiff");
        writeTiffExif(path);
        break;
    }
    case PhotoKind::CmykJpeg:
        // The result has CMYK bands, so the JPEG is saved as CMYK.
        image = withProfile(image.get(), "cmyk");
        checked(vips_jpegsave(image.get(), target.constData(), "Q", 95, nullptr), "cmyk jpeg");
        break;
    case PhotoKind::Grey: {
        VipsImage* grey = nullptr;
        // B_W leaves a single band, so a one-channel JPEG is saved.
        checked(vips_colourspace(image.get(), &grey, VIPS_INTERPRETATION_B_W, nullptr), "grey");
        image.reset(grey);
        checked(vips_jpegsave(image.get(), target.constData(), "Q", 95, nullptr), "grey jpeg");
        break;
    }
    case PhotoKind::Webp:
        checked(vips_webpsave(image.get(), target.constData(), "Q", 95, nullptr), "webp");
        break;
    case PhotoKind::HeicTurned:
        break;
    }
    return path;
}

DecodedFacts decodedFacts(const QString& file) {
    started();
    DecodedFacts facts;
    // If libvips cannot open the file, the error is cleared and default facts are returned.
    Image image(vips_image_new_from_file(QFile::encodeName(file).constData(), nullptr));
    if (!image) {
        vips_error_clear();
        return facts;
    }
    const char* loader = nullptr;
    // The loader is filled in only when libvips recorded which loader it used.
    if (vips_image_get_string(image.get(), VIPS_META_LOADER, &loader) == 0)
        facts.loader = QString::fromUtf8(loader);
    facts.interpretation = QString::fromUtf8(
        vips_enum_nick(VIPS_TYPE_INTERPRETATION, vips_image_guess_interpretation(image.get())));
    facts.bands = image->Bands;
    // False for the 16-bit TIFF, whose band format is not unsigned char.
    facts.eightBit = image->BandFmt == VIPS_FORMAT_UCHAR;
    facts.width = image->Xsize;
    facts.height = image->Ysize;
    const void* data = nullptr;
    size_t size = 0;
    // The blob must exceed the 6-byte Exif header; exiv2 parses what follows it.
    if (vips_image_get_typeof(image.get(), VIPS_META_EXIF_NAME) &&
        vips_image_get_blob(image.get(), VIPS_META_EXIF_NAME, &data, &size) == 0 && size > 6) {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, static_cast<const Exiv2::byte*>(data) + 6, uint32_t(size - 6));
        const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (orientation != exif.end())
            facts.orientation = int(orientation->toLong());
        const auto make = exif.findKey(Exiv2::ExifKey("Exif.Image.Make"));
        if (make != exif.end())
            facts.make = QString::fromStdString(make->toString()).trimmed();
    }
    // At least 20 bytes are required so that header bytes 16 to 19 exist; trimming turns a
    // signature such as "RGB " into "RGB".
    if (vips_image_get_typeof(image.get(), VIPS_META_ICC_NAME) &&
        vips_image_get_blob(image.get(), VIPS_META_ICC_NAME, &data, &size) == 0 && size >= 20) {
        // The data colour space signature of the profile's header.
        facts.iccSpace = QString::fromLatin1(static_cast<const char*>(data) + 16, 4).trimmed();
    }
    return facts;
}

} // namespace quorvel::test
