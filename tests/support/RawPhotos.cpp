/*
 * Builds DNG and plain TIFF bytes for tests by writing with libtiff to a temporary file, closing
 * it and reading the file back, since libtiff writes only to paths. makeDng writes the thumbnail
 * directory first, which carries the DNG tags and declares one or two sub-directories; libtiff
 * then stores the next directories written (the raw mosaic, then the optional JPEG preview) as
 * those sub-directories. exiv2 then opens the finished bytes in memory and adds the EXIF facts.
 * Every failing step throws std::runtime_error, and the temporary file is removed in all cases.
 */
#include "support/RawPhotos.h"

#include <QBuffer>
#include <QFile>

#include <exiv2/exiv2.hpp>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvel::test {

namespace {

// Converting to RGB888 drops any alpha, so the JPEG has three samples, matching the preview
// directory's three 8-bit samples.
QByteArray jpegOf(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", quality)) {
        throw std::runtime_error("cannot encode the DNG preview");
    }
    return bytes;
}

// The scene as an RGGB mosaic of 16-bit samples, values 0 to 4095.
std::vector<uint16_t> mosaicOf(const QImage& scene, const QSize& size) {
    // The scene is stretched to exactly `size`, ignoring aspect, so the mosaic has one sample per
    // raw pixel; RGB32 lets each scanline be read as QRgb values.
    const QImage image = scene.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    std::vector<uint16_t> samples(static_cast<size_t>(size.width()) * size.height());
    for (int y = 0; y < size.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QRgb pixel = line[x];
            // Even rows alternate red and green and odd rows alternate green and blue: (0,0) takes
            // red, (1,0) green, (0,1) green and (1,1) blue, which matches the {0,1,1,2} pattern in
            // writeRaw.
            const int channel = (y % 2 == 0) ? (x % 2 == 0 ? qRed(pixel) : qGreen(pixel))
                                             : (x % 2 == 0 ? qGreen(pixel) : qBlue(pixel));
            // 8-bit values times 16 span 0 to 4080 (255 × 16), so they stay below the white level
            // of 4095.
            samples[static_cast<size_t>(y) * size.width() + x] = static_cast<uint16_t>(channel * 16);
        }
    }
    return samples;
}

// libtiff writes to a file; the DNG is read back from it.
class TempFile {
public:
    // mkstemp fills in the X's and creates the file; the descriptor is closed at once because
    // libtiff and QFile reopen the file by its path.
    TempFile() {
        char name[] = "/tmp/quorvel-dng-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) {
            throw std::runtime_error("cannot make a temporary file");
        }
        close(fd);
        path = name;
    }
    // Runs on every exit, including when a later step throws, so no file is left in /tmp.
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

// libtiff's TIFFSetField and TIFFWriteDirectory return 1 on success; any other status throws with
// the label of the step.
void check(int status, const char* what) {
    if (status != 1) {
        throw std::runtime_error(std::string("cannot write the DNG: ") + what);
    }
}

// Must be the first directory written: the SUBIFD tag tells libtiff how many of the following
// directories to store as its sub-directories, and it fills in the zero offsets as they are
// written.
void writeThumbnail(TIFF* tif, const QImage& scene, const DngSpec& spec, int subIfds) {
    // Fits inside 160×120 keeping the aspect ratio; for example, a 320×240 scene gives a 160×120
    // thumbnail.
    const QImage thumb = scene.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB888);
    const uint8_t dngVersion[] = {1, 4, 0, 0};
    const uint8_t backward[] = {1, 1, 0, 0};
    // sRGB-like primaries for a camera that has none of its own.
    const float colorMatrix[] = {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f,
                                 0.0415f, 0.0557f,  -0.2040f, 1.0570f};
    const float neutral[] = {1.0f, 1.0f, 1.0f};
    check(TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE), "subfile type");
    check(TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, thumb.width()), "width");
    check(TIFFSetField(tif, TIFFTAG_IMAGELENGTH, thumb.height()), "height");
    check(TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8), "bits");
    check(TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3), "samples");
    check(TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB), "photometric");
    check(TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE), "compression");
    check(TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG), "planar");
    check(TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, thumb.height()), "rows");
    // The orientation is set only on this main directory, so readers turn the whole file by it.
    check(TIFFSetField(tif, TIFFTAG_ORIENTATION, spec.orientation), "orientation");
    check(TIFFSetField(tif, TIFFTAG_MAKE, "Quorvel"), "make");
    check(TIFFSetField(tif, TIFFTAG_MODEL, "Test DNG"), "model");
    check(TIFFSetField(tif, TIFFTAG_DNGVERSION, dngVersion), "DNG version");
    check(TIFFSetField(tif, TIFFTAG_DNGBACKWARDVERSION, backward), "DNG backward version");
    check(TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Quorvel Test DNG"), "camera model");
    check(TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, colorMatrix), "colour matrix");
    check(TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral), "neutral");
    check(TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, 21), "illuminant");
    std::vector<toff_t> offsets(static_cast<size_t>(subIfds), 0);
    check(TIFFSetField(tif, TIFFTAG_SUBIFD, subIfds, offsets.data()), "sub-directories");
    for (int y = 0; y < thumb.height(); ++y) {
        // An RGB888 scanline is exactly the contiguous 3×8-bit row declared above; the const_cast
        // is there because libtiff takes a non-const buffer.
        if (TIFFWriteScanline(tif, const_cast<uchar*>(thumb.constScanLine(y)), y, 0) < 0) {
            throw std::runtime_error("cannot write the DNG thumbnail");
        }
    }
    check(TIFFWriteDirectory(tif), "first directory");
}

void writeRaw(TIFF* tif, const QImage& scene, const DngSpec& spec) {
    // With an empty rawSize the mosaic has the scene's own size.
    const QSize size = spec.rawSize.isEmpty() ? scene.size() : spec.rawSize;
    const std::vector<uint16_t> samples = mosaicOf(scene, size);
    const uint16_t repeat[] = {2, 2};
    const uint8_t pattern[] = {0, 1, 1, 2}; // R G / G B
    const uint16_t white = 4095;
    check(TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0), "raw subfile type");
    check(TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, size.width()), "raw width");
    check(TIFFSetField(tif, TIFFTAG_IMAGELENGTH, size.height()), "raw height");
    check(TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16), "raw bits");
    check(TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1), "raw samples");
    check(TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803), "CFA");
    check(TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG), "raw planar");
    check(TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, size.height()), "raw rows");
    check(TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat), "CFA repeat");
    check(TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern), "CFA pattern");
    check(TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, &white), "white level");
    // A compression number no decoder knows stands for a camera LibRaw does
    // not support; its bytes are written as they are.
    check(TIFFSetField(tif, TIFFTAG_COMPRESSION, spec.rawDecodable ? COMPRESSION_NONE : 34999),
          "raw compression");
    // The strip is width × height × 2 bytes; a 120×80 mosaic gives 19200. TIFFWriteRawStrip stores
    // the bytes unchanged, which is why the uncompressed samples can sit under an unknown
    // compression number.
    const tmsize_t bytes = static_cast<tmsize_t>(samples.size() * sizeof(uint16_t));
    if (TIFFWriteRawStrip(tif, 0, const_cast<uint16_t*>(samples.data()), bytes) != bytes) {
        throw std::runtime_error("cannot write the DNG raw data");
    }
    check(TIFFWriteDirectory(tif), "raw directory");
}

void writePreview(TIFF* tif, const QImage& scene, const DngSpec& spec) {
    const int longEdge = spec.previewLongEdge;
    QImage preview;
    // A given previewJpeg is embedded as is; only when it is empty is a preview made from the
    // scene.
    QByteArray jpeg = spec.previewJpeg;
    if (jpeg.isEmpty()) {
        // The long edge is scaled to previewLongEdge: a 3000×2000 scene with 1024 becomes about
        // 1024×683, and a portrait scene is scaled by its height instead.
        preview = scene.width() >= scene.height() ? scene.scaledToWidth(longEdge, Qt::SmoothTransformation)
                                                  : scene.scaledToHeight(longEdge, Qt::SmoothTransformation);
        jpeg = jpegOf(preview, 90);
    } else {
        // The given JPEG is decoded only to learn its width and height for the tags.
        preview = QImage::fromData(jpeg);
        if (preview.isNull()) {
            throw std::runtime_error("the given DNG preview is no JPEG");
        }
    }
    check(TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE), "preview subfile type");
    check(TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, preview.width()), "preview width");
    check(TIFFSetField(tif, TIFFTAG_IMAGELENGTH, preview.height()), "preview height");
    check(TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8), "preview bits");
    check(TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3), "preview samples");
    check(TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR), "preview photometric");
    check(TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JPEG), "preview compression");
    check(TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG), "preview planar");
    check(TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, preview.height()), "preview rows");
    // The already encoded JPEG goes in as one raw strip, so libtiff's own JPEG encoder is never
    // used; the row count above makes the whole picture that single strip.
    if (TIFFWriteRawStrip(tif, 0, jpeg.data(), jpeg.size()) != jpeg.size()) {
        throw std::runtime_error("cannot write the DNG preview");
    }
    check(TIFFWriteDirectory(tif), "preview directory");
}

// Matches libtiff's handler signature; installing it keeps libtiff warnings out of the test
// output. The handler is process-wide and set again on every call.
void silence(const char*, const char*, va_list) {}

// The camera's facts, written by exiv2 into a new EXIF directory.
QByteArray withExif(const QByteArray& dng, const DngSpec& spec) {
    // Reads the DNG from memory; readMetadata comes first so the existing tags are kept and the
    // new ones are merged in.
    std::unique_ptr<Exiv2::Image> image(
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(dng.constData()), dng.size())
            .release());
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    // Only the ISO comes from the spec; exposure, aperture, focal length, bias, time and lens are
    // the same in every DNG.
    exif["Exif.Photo.ISOSpeedRatings"] = static_cast<uint16_t>(spec.iso);
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    exif["Exif.Photo.FocalLength"] = Exiv2::URational(35, 1);
    exif["Exif.Photo.ExposureBiasValue"] = Exiv2::Rational(-1, 3);
    exif["Exif.Photo.DateTimeOriginal"] = "2026:12:15 10:30:00";
    exif["Exif.Photo.LensModel"] = "Quorvel 35mm F2.8";
    // writeMetadata rewrites the image inside exiv2's in-memory io, so the whole result is read
    // back from offset 0.
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
    return QByteArray(reinterpret_cast<const char*>(written.pData_), written.size_);
}

} // namespace

QByteArray makeDng(const DngSpec& spec) {
    // A null scene is refused before any file is created.
    if (spec.scene.isNull()) {
        throw std::runtime_error("a DNG needs a scene");
    }
    TIFFSetWarningHandler(silence);
    TempFile file;
    {
        // The inner block ends with TIFFClose from the deleter, which flushes all directories
        // before the file is read back below.
        std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(file.path.c_str(), "w"), TIFFClose);
        if (!tif) {
            throw std::runtime_error("cannot open the DNG for writing");
        }
        // One sub-directory for the raw data, plus one when a preview follows; this count must
        // match the directories written after the thumbnail.
        const int subIfds = spec.previewLongEdge > 0 ? 2 : 1;
        writeThumbnail(tif.get(), spec.scene, spec, subIfds);
        writeRaw(tif.get(), spec.scene, spec);
        if (spec.previewLongEdge > 0) {
            writePreview(tif.get(), spec.scene, spec);
        }
    }
    QFile written(QString::fromStdString(file.path));
    if (!written.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read the DNG back");
    }
    return withExif(written.readAll(), spec);
}

QByteArray makeTiff(const QImage& picture) {
    TIFFSetWarningHandler(silence);
    // RGB888 rows match the 8-bit, three-sample, contiguous layout declared below, with the whole
    // picture in one strip.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    TempFile file;
    {
        std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(file.path.c_str(), "w"), TIFFClose);
        if (!tif) {
            throw std::runtime_error("cannot open the TIFF for writing");
        }
        check(TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, rgb.width()), "width");
        check(TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, rgb.height()), "height");
        check(TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, 8), "bits");
        check(TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, 3), "samples");
        check(TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB), "photometric");
        check(TIFFSetField(tif.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG), "planar");
        check(TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, rgb.height()), "rows");
        for (int y = 0; y < rgb.height(); ++y) {
            if (TIFFWriteScanline(tif.get(), const_cast<uchar*>(rgb.constScanLine(y)), y, 0) < 0) {
                throw std::runtime_error("cannot write the TIFF");
            }
        }
    }
    QFile written(QString::fromStdString(file.path));
    if (!written.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read the TIFF back");
    }
    return written.readAll();
}

} // namespace quorvel::test
