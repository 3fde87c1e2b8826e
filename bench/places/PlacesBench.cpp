// Times the offline gazetteer: reading the geonames cities and building the
// spatial index, reading the Chinese names of one script, and one lookup once
// all is built (the index search alone, and the whole answer in English and
// in Simplified Chinese), on positions spread over the earth and on positions
// near cities.
#include "core/places/Gazetteer.h"
#include "core/places/PlaceNames.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct Position {
    double latitude;
    double longitude;
};

// Uniform over the sphere, so mostly sea: the answer is often a position text.
std::vector<Position> worldPositions() {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    std::vector<Position> positions;
    for (int i = 0; i < 4096; ++i)
        positions.push_back({std::asin(unit(random)) * 180.0 / 3.141592653589793, longitude(random)});
    return positions;
}

// Within about 30 km of a few cities on every continent: the full answer.
std::vector<Position> cityPositions() {
    const Position cities[] = {{43.4674, 11.8851}, {31.2333, 121.4667},  {25.033, 121.5654}, {51.5, -0.12},
                               {40.7, -74.0},      {-34.6037, -58.3816}, {-33.87, 151.21},   {35.68, 139.76},
                               {-1.29, 36.82},     {55.75, 37.62},       {19.43, -99.13},    {28.61, 77.21}};
    std::mt19937 random(2);
    std::uniform_real_distribution<double> jitter(-0.25, 0.25);
    std::vector<Position> positions;
    for (int i = 0; i < 4096; ++i) {
        const Position& city = cities[std::size_t(i) % std::size(cities)];
        positions.push_back({city.latitude + jitter(random), city.longitude + jitter(random)});
    }
    return positions;
}

PlaceTexts simplifiedChinese() {
    PlaceTexts texts;
    texts.language = PlaceLanguage::SimplifiedChinese;
    texts.separator = QStringLiteral("，");
    return texts;
}

void buildIndex(benchmark::State& state) {
    for (auto _ : state) {
        const Gazetteer gazetteer;
        benchmark::DoNotOptimize(gazetteer.size());
    }
}
BENCHMARK(buildIndex)->Name("build index (read cities + k-d tree)")->Unit(benchmark::kMillisecond);

void readChineseNames(benchmark::State& state) {
    const auto language = PlaceLanguage(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const Gazetteer gazetteer;
        state.ResumeTiming();
        benchmark::DoNotOptimize(gazetteer.nearest(43.4674, 11.8851, language).names.city);
    }
}
BENCHMARK(readChineseNames)
    ->Name("read Chinese names (1 = simplified, 2 = traditional)")
    ->Arg(int(PlaceLanguage::SimplifiedChinese))
    ->Arg(int(PlaceLanguage::TraditionalChinese))
    ->Unit(benchmark::kMillisecond);

void nearestCity(benchmark::State& state, const std::vector<Position>& positions) {
    const Gazetteer& gazetteer = Gazetteer::instance();
    std::size_t i = 0;
    for (auto _ : state) {
        const Position& p = positions[i++ % positions.size()];
        benchmark::DoNotOptimize(
            gazetteer.nearest(p.latitude, p.longitude, PlaceLanguage::English).kilometres);
    }
}
BENCHMARK_CAPTURE(nearestCity, world, worldPositions())
    ->Name("nearest city, anywhere")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(nearestCity, cities, cityPositions())
    ->Name("nearest city, near cities")
    ->Unit(benchmark::kMicrosecond);

void placeName(benchmark::State& state, const std::vector<Position>& positions, const PlaceTexts& texts) {
    // Built before timing: the first lookup pays for the index and names.
    benchmark::DoNotOptimize(PlaceNames::placeName(0, 0, texts));
    std::size_t i = 0;
    for (auto _ : state) {
        const Position& p = positions[i++ % positions.size()];
        benchmark::DoNotOptimize(PlaceNames::placeName(p.latitude, p.longitude, texts));
    }
}
BENCHMARK_CAPTURE(placeName, worldEnglish, worldPositions(), PlaceTexts{})
    ->Name("place answer, anywhere, English")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(placeName, citiesEnglish, cityPositions(), PlaceTexts{})
    ->Name("place answer, near cities, English")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(placeName, citiesChinese, cityPositions(), simplifiedChinese())
    ->Name("place answer, near cities, Simplified Chinese")
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
