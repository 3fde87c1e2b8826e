// Measures the image library on a 6000 x 4000 photo (noise and real EXIF, and
// a copy tagged with orientation 6) and compares each step with the same work
// done by libvips' command-line tools in the same run:
//   thumbnail       autoRotate + compress 300 wide   vs  vipsthumbnail -s 300x
//   bottom frame    compositeImages, empty overlay   vs  vips embed --extend white, Q 92
//   blurred frame   composeBlurredExportImage vs our own bottom frame
// and on the same picture coded 4:2:0 (as cameras code it):
//   kept bottom frame      composeFramedExport keeping the photo's data,
//                          a bar of texts            vs  vips embed --extend white, Q 92
//   re-encoded bottom frame composeFramedExport re-encoding at the photo's
//                          quality, 4:2:0 kept      vs  vips embed --extend white, Q 92
// Each figure is the median wall time of several runs, file reading and
// writing included on both sides.
#include "image_tool.h"
#include "support/RawPhotos.h"

#include <QImage>

#include <vips/vips.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

int runs = 5;

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A library result copied out and released, as the program's bridge does.
Bytes take(uint8_t* data, int32_t length, char* error = nullptr, char* info = nullptr) {
    Bytes copy;
    if (data && length > 0) {
        copy.assign(data, data + length);
    }
    const std::string cause = error ? error : "";
    releaseImageToolMemory(data);
    releaseImageToolMemory(error);
    releaseImageToolMemory(info);
    if (copy.empty()) {
        throw std::runtime_error("the image library returned nothing: " + cause + " / " +
                                 vips_error_buffer());
    }
    return copy;
}

double medianMs(const std::function<void()>& work) {
    work(); // warm the page cache and the library
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("command failed: " + command);
    }
}

void vipsCheck(int status, const char* what) {
    if (status != 0) {
        throw std::runtime_error(std::string(what) + ": " + vips_error_buffer());
    }
}

// 6000 x 4000: a gradient with noise (compresses like a real photo: about
// 8 bits per pixel at Q 92) carrying the EXIF block of a real camera file.
void makePhotos(const std::string& folder) {
    VipsImage* noise[3];
    for (VipsImage*& band : noise) {
        vipsCheck(vips_gaussnoise(&band, 6000, 4000, "mean", 0.0, "sigma", 6.0, nullptr), "noise");
    }
    VipsImage* xyz = nullptr;
    vipsCheck(vips_xyz(&xyz, 6000, 4000, nullptr), "xyz");
    VipsImage* x = nullptr;
    vipsCheck(vips_extract_band(xyz, &x, 0, nullptr), "band");
    VipsImage* ramp = nullptr;
    vipsCheck(vips_linear1(x, &ramp, 200.0 / 6000, 30.0, nullptr), "ramp");
    VipsImage* bands[3];
    for (int i = 0; i < 3; ++i) {
        vipsCheck(vips_add(ramp, noise[i], &bands[i], nullptr), "add");
    }
    VipsImage* joined = nullptr;
    vipsCheck(vips_bandjoin(bands, &joined, 3, nullptr), "join");
    VipsImage* rgb = nullptr;
    vipsCheck(vips_cast_uchar(joined, &rgb, nullptr), "cast");
    VipsImage* photo = nullptr;
    vipsCheck(vips_copy(rgb, &photo, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr), "copy");
    VipsImage* sample = vips_image_new_from_file(SAMPLE_EXIF_PHOTO, nullptr);
    if (!sample) {
        throw std::runtime_error("cannot read " SAMPLE_EXIF_PHOTO);
    }
    const void* exif = nullptr;
    size_t exifSize = 0;
    vipsCheck(vips_image_get_blob(sample, VIPS_META_EXIF_NAME, &exif, &exifSize), "exif");
    vips_image_set_blob_copy(photo, VIPS_META_EXIF_NAME, exif, exifSize);
    // Keep the pixels in memory so that both files hold the same picture.
    VipsImage* held = vips_image_copy_memory(photo);
    vipsCheck(vips_jpegsave(held, (folder + "/upright.jpg").c_str(), "Q", 92, nullptr), "save");
    // The same picture tagged as stored sideways. libvips writes the EXIF
    // orientation when the EXIF was parsed on load, hence the round trip.
    VipsImage* saved = vips_image_new_from_file((folder + "/upright.jpg").c_str(), nullptr);
    VipsImage* tagged = nullptr;
    vipsCheck(vips_copy(saved, &tagged, nullptr), "copy");
    vips_image_set_int(tagged, "orientation", 6);
    vipsCheck(vips_jpegsave(tagged, (folder + "/orientation6.jpg").c_str(), "Q", 92, nullptr), "save");
    // The same two coded as cameras code them: chroma at half the size each
    // way (4:2:0).
    vipsCheck(vips_jpegsave(held, (folder + "/upright420.jpg").c_str(), "Q", 92, "subsample_mode",
                            VIPS_FOREIGN_SUBSAMPLE_ON, nullptr),
              "save");
    vipsCheck(vips_jpegsave(tagged, (folder + "/orientation6-420.jpg").c_str(), "Q", 92, "subsample_mode",
                            VIPS_FOREIGN_SUBSAMPLE_ON, nullptr),
              "save");
    g_object_unref(saved);
    g_object_unref(tagged);
    for (VipsImage* image : {noise[0], noise[1], noise[2], xyz, x, ramp, bands[0], bands[1], bands[2], joined,
                             rgb, photo, sample, held}) {
        g_object_unref(image);
    }
}

Bytes transparentPng(int width, int height) {
    VipsImage* black = nullptr;
    vipsCheck(vips_black(&black, width, height, "bands", 4, nullptr), "black");
    VipsImage* rgba = nullptr;
    vipsCheck(vips_copy(black, &rgba, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr), "copy");
    void* data = nullptr;
    size_t size = 0;
    vipsCheck(vips_pngsave_buffer(rgba, &data, &size, nullptr), "png");
    Bytes png(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    g_free(data);
    g_object_unref(black);
    g_object_unref(rgba);
    return png;
}

struct Row {
    std::string photo;
    std::string work;
    double ours;
    std::string referenceName;
    double reference;
    std::string target;
};

void measurePhoto(const std::string& folder, const std::string& name, std::vector<Row>& rows) {
    const std::string path = folder + "/" + name + ".jpg";
    const std::string out = folder + "/out-" + name;

    // Thumbnail as the import makes it: turned upright, then 300 wide.
    const double thumbnail = medianMs([&] {
        const Bytes file = readFile(path);
        int32_t length = 0;
        uint8_t* turned = autoRotateImage(file.data(), static_cast<int32_t>(file.size()), &length);
        const Bytes upright = take(turned, length);
        char* error = nullptr;
        char* info = nullptr;
        uint8_t* small = compressImage(upright.data(), static_cast<int32_t>(upright.size()), &length, 300, 0,
                                       90, &error, &info);
        const Bytes thumb = take(small, length, error, info);
        writeFile(out + "-thumb.jpg", thumb.data(), thumb.size());
    });
    const double compressOnly = medianMs([&] {
        const Bytes file = readFile(path);
        int32_t length = 0;
        char* error = nullptr;
        char* info = nullptr;
        uint8_t* small =
            compressImage(file.data(), static_cast<int32_t>(file.size()), &length, 300, 0, 90, &error, &info);
        const Bytes thumb = take(small, length, error, info);
        writeFile(out + "-thumb.jpg", thumb.data(), thumb.size());
    });
    const double vipsthumbnail =
        medianMs([&] { shell("vipsthumbnail '" + path + "' -s 300x -o '" + out + "-cli-thumb.jpg[Q=90]'"); });
    rows.push_back({name, "thumbnail: autoRotate + compress 300 wide", thumbnail, "vipsthumbnail -s 300x",
                    vipsthumbnail, name == "upright" ? "<= 1.1" : ""});
    rows.push_back({name, "thumbnail: compress 300 wide only", compressOnly, "vipsthumbnail -s 300x",
                    vipsthumbnail, ""});

    // The frames start from the upright photo, as the composition does.
    const Bytes file = readFile(path);
    int32_t length = 0;
    uint8_t* turned = autoRotateImage(file.data(), static_cast<int32_t>(file.size()), &length);
    const Bytes upright = take(turned, length);
    const std::string uprightPath = out + "-upright.jpg";
    writeFile(uprightPath, upright.data(), upright.size());
    VipsImage* header = vips_image_new_from_file(uprightPath.c_str(), nullptr);
    const int w = header->Xsize;
    const int h = header->Ysize;
    g_object_unref(header);
    const int bar = static_cast<int>(w > h ? w * 0.09 : w * 0.10);
    const Bytes emptyBar = transparentPng(w, bar);

    const double bottom = medianMs([&] {
        const Bytes base = readFile(uprightPath);
        int32_t n = 0;
        char* error = nullptr;
        uint8_t* result =
            compositeImages(base.data(), emptyBar.data(), static_cast<int32_t>(base.size()),
                            static_cast<int32_t>(emptyBar.size()), &n, w, h + bar, 0, 0, 0, 0, &error);
        const Bytes framed = take(result, n, error);
        writeFile(out + "-bottom.jpg", framed.data(), framed.size());
    });
    const double embed = medianMs([&] {
        shell("vips embed '" + uprightPath + "' '" + out + "-cli-bottom.jpg[Q=92]' 0 0 " + std::to_string(w) +
              " " + std::to_string(h + bar) + " --extend white");
    });
    rows.push_back({name, "bottom frame: composite, empty overlay", bottom, "vips embed --extend white",
                    embed, "<= 1.3"});

    const int margin = static_cast<int>(w * 0.08);
    const int extra = static_cast<int>(h * 0.01);
    const int canvasHeight = h + bar / 2 + bar + extra;
    const double blurred = medianMs([&] {
        const Bytes photo = readFile(uprightPath);
        int32_t n = 0;
        char* error = nullptr;
        uint8_t* result = composeBlurredExportImage(
            photo.data(), emptyBar.data(), static_cast<int32_t>(photo.size()),
            static_cast<int32_t>(emptyBar.size()), &n, margin, bar / 2, margin, bar + extra, w / 60, w / 60,
            w / 20.0f, 0, canvasHeight - bar, 92, 0, &error);
        const Bytes framed = take(result, n, error);
        writeFile(out + "-blurred.jpg", framed.data(), framed.size());
    });
    rows.push_back({name, "blurred frame: one-pass export", blurred, "our bottom frame", bottom, "<= 1.3"});
}

// A DNG whose full-size preview is the upright photo itself (as most current
// cameras store one) is framed as that JPEG is: thumbnail and bottom frame of
// each, the RAW file's preview found, its EXIF spliced in on the way.
void measureRaw(const std::string& folder, std::vector<Row>& rows) {
    const std::string jpegPath = folder + "/upright.jpg";
    const Bytes jpeg = readFile(jpegPath);
    quorvel::test::DngSpec spec;
    QImage sensor(600, 400, QImage::Format_RGB32);
    sensor.fill(Qt::gray);
    spec.scene = sensor;
    spec.previewLongEdge = 6000;
    spec.previewJpeg = QByteArray(reinterpret_cast<const char*>(jpeg.data()), static_cast<int>(jpeg.size()));
    const QByteArray dngBytes = quorvel::test::makeDng(spec);
    const std::string dngPath = folder + "/upright.dng";
    writeFile(dngPath, reinterpret_cast<const uint8_t*>(dngBytes.constData()), dngBytes.size());

    const auto thumbnailOf = [&](const std::string& path) {
        return medianMs([&] {
            const Bytes file = readFile(path);
            int32_t length = 0;
            char* error = nullptr;
            char* info = nullptr;
            uint8_t* small = compressImage(file.data(), static_cast<int32_t>(file.size()), &length, 300, 0,
                                           90, &error, &info);
            const Bytes thumb = take(small, length, error, info);
            if (thumb.empty()) {
                throw std::runtime_error("no thumbnail of " + path);
            }
        });
    };
    // As the export frames a photo: turned upright (a RAW file becomes its
    // JPEG there), then the bottom frame written.
    const auto frameOf = [&](const std::string& path) {
        return medianMs([&] {
            const Bytes file = readFile(path);
            int32_t length = 0;
            uint8_t* turned = autoRotateImage(file.data(), static_cast<int32_t>(file.size()), &length);
            const Bytes upright = take(turned, length);
            const int w = 6000;
            const int h = 4000;
            const int bar = static_cast<int>(w * 0.09);
            char* error = nullptr;
            int32_t n = 0;
            uint8_t* result =
                composeExportImage(upright.data(), nullptr, static_cast<int32_t>(upright.size()), 0, &n, w,
                                   h + bar, 0, 0, 0, 0, 92, 0, &error);
            const Bytes framed = take(result, n, error);
            if (framed.empty()) {
                throw std::runtime_error("no frame of " + path);
            }
        });
    };
    rows.push_back({"raw (DNG)", "thumbnail: compress 300 wide", thumbnailOf(dngPath), "the same JPEG",
                    thumbnailOf(jpegPath), ""});
    rows.push_back({"raw (DNG)", "bottom frame: autoRotate + composeExport", frameOf(dngPath),
                    "the same JPEG", frameOf(jpegPath), "<= 1.1"});
}

// A bar of texts as the export lays it: dark blocks over transparency.
Bytes textBar(int width, int height) {
    VipsImage* black = nullptr;
    vipsCheck(vips_black(&black, width, height, "bands", 4, nullptr), "black");
    VipsImage* rgba = nullptr;
    vipsCheck(vips_copy(black, &rgba, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr), "copy");
    VipsImage* drawn = vips_image_copy_memory(rgba);
    const double ink[] = {40, 40, 40, 255};
    for (int x = width / 20; x < width * 9 / 10; x += width / 10) {
        vipsCheck(vips_draw_rect(drawn, const_cast<double*>(ink), 4, x, height / 3, width / 14, height / 3,
                                 "fill", TRUE, nullptr),
                  "draw");
    }
    void* data = nullptr;
    size_t size = 0;
    vipsCheck(vips_pngsave_buffer(drawn, &data, &size, nullptr), "png");
    Bytes png(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    g_free(data);
    for (VipsImage* image : {black, rgba, drawn}) {
        g_object_unref(image);
    }
    return png;
}

// The bottom frame of the photo file as it is (turned by the library), with
// a bar of texts, the photo's data kept or re-encoded at its own quality.
void measureFramed(const std::string& folder, const std::string& name, std::vector<Row>& rows) {
    const std::string path = folder + "/" + name + ".jpg";
    const std::string out = folder + "/out-" + name;
    VipsImage* header = vips_image_new_from_file(path.c_str(), nullptr);
    const bool sideways = vips_image_get_orientation_swap(header);
    const int w = sideways ? header->Ysize : header->Xsize;
    const int h = sideways ? header->Xsize : header->Ysize;
    g_object_unref(header);
    const int bar = static_cast<int>(w > h ? w * 0.09 : w * 0.10);
    const Bytes texts = textBar(w, bar);
    const auto framed = [&](int flags, const char* suffix) {
        return medianMs([&] {
            const Bytes photo = readFile(path);
            int32_t n = 0;
            char* error = nullptr;
            char* report = nullptr;
            uint8_t* result =
                composeFramedExport(photo.data(), texts.data(), static_cast<int32_t>(photo.size()),
                                    static_cast<int32_t>(texts.size()), &n, w, h + bar, 0, 0, 0, h,
                                    IMAGE_TOOL_QUALITY_OF_PHOTO, 0, 0, 0, flags, &error, &report);
            const bool kept = report && std::string(report).find("\"lossless\":true") != std::string::npos;
            if ((flags & IMAGE_TOOL_KEEP_JPEG_DATA) && !kept) {
                throw std::runtime_error(std::string("not kept: ") + (report ? report : ""));
            }
            const Bytes written = take(result, n, error, report);
            writeFile(out + suffix, written.data(), written.size());
        });
    };
    const double kept = framed(IMAGE_TOOL_KEEP_JPEG_DATA, "-kept.jpg");
    const double reencoded = framed(0, "-reencoded.jpg");
    const double embed = medianMs([&] {
        shell("vips embed '" + path + "' '" + out + "-cli-bottom.jpg[Q=92]' 0 0 " + std::to_string(w) + " " +
              std::to_string(h + bar) + " --extend white");
    });
    rows.push_back(
        {name, "kept bottom frame with texts", kept, "vips embed --extend white", embed, "<= 0.7"});
    rows.push_back({name, "re-encoded bottom frame with texts, 4:2:0", reencoded, "vips embed --extend white",
                    embed, ""});
}

} // namespace

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0])) {
        std::fprintf(stderr, "cannot start libvips\n");
        return 1;
    }
    // --make-photos DIR: only write the benchmark photos (upright.jpg and
    // orientation6.jpg, and their 4:2:0 copies upright420.jpg and
    // orientation6-420.jpg), for the engine benchmark.
    if (argc > 2 && std::string(argv[1]) == "--make-photos") {
        try {
            mkdir(argv[2], 0755);
            makePhotos(argv[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (argc > 1) {
        runs = std::max(1, std::atoi(argv[1]));
    }
    char pattern[] = "/tmp/imagetool-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder) {
        std::perror("mkdtemp");
        return 1;
    }
    try {
        makePhotos(folder);
        std::printf(
            "input: 6000 x 4000 JPEG, Q 92, %.1f MB, EXIF of a Canon EOS 40D; %d runs each, median\n\n",
            readFile(std::string(folder) + "/upright.jpg").size() / 1e6, runs);
        std::vector<Row> rows;
        measurePhoto(folder, "upright", rows);
        measurePhoto(folder, "orientation6", rows);
        measureRaw(folder, rows);
        measureFramed(folder, "upright420", rows);
        measureFramed(folder, "orientation6-420", rows);
        std::printf("| photo | work | ours ms | reference | reference ms | ratio | target |\n");
        std::printf("|---|---|---:|---|---:|---:|---|\n");
        for (const Row& row : rows) {
            std::printf("| %s | %s | %.0f | %s | %.0f | %.2f | %s |\n", row.photo.c_str(), row.work.c_str(),
                        row.ours, row.referenceName.c_str(), row.reference, row.ours / row.reference,
                        row.target.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    shell(std::string("rm -rf '") + folder + "'");
    return 0;
}
