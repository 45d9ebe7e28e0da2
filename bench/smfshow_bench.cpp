// The weather archive viewer over ten years of 10-minute records in four columns (525,888 records,
// 24 MB): opening the archive until the first rows are drawn, and scrolling to the last row. The
// grid reads only the rows it shows, so both stay short and the memory held stays far below the
// file's size. Runs on Qt's offscreen platform unless another is set.
//
// Counters: rss_MB is the process's resident memory after the step, rss_growth_MB what the window and
// its archive added to it, file_MB the archive's size.

#include "viewer_window.h"

#include "tilma/archive/archive_file.h"
#include "tilma/platform/little_endian.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Written record by record, so that making it leaves the process's memory as it was.
const std::string& tenYearArchive() {
    static const std::string path = [] {
        char folder[] = "/tmp/tilma-smfshow-bench-XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        static const std::string created = folder;
        std::atexit([] { std::filesystem::remove_all(created); });
        const std::string file = created + "/TENYEARS.SMF";

        using namespace tilma::archive;
        std::string header = Archive({"Air Temp", "Humidity", "Leaf wet", "Rainfall"}).serialize();
        const std::int64_t start = toSeconds({2005, 1, 1, 0, 0, 0});
        const std::int64_t end = toSeconds({2015, 1, 1, 0, 0, 0});
        header.replace(kFirstStampField, kStampLength, stampText(makeStamp(fromSeconds(start))));
        header.replace(kLastStampField, kStampLength, stampText(makeStamp(fromSeconds(end - 600))));
        std::ofstream out(file, std::ios::binary);
        out << header;
        std::string record;
        for (std::int64_t t = start, i = 0; t < end; t += 600, ++i) {
            const double hour = double(i % 144) / 6.0;
            const double values[] = {10 + 8 * std::sin(hour / 24 * 6.283), 70.0 + double(i % 30),
                                     (i / 36) % 4 ? 0.0 : 100.0, i % 97 == 0 ? 0.2 : 0.0};
            record.assign(stampText(makeStamp(fromSeconds(t))));
            for (double value : values)
                tilma::platform::appendLittleEndian(record, value);
            out << record;
        }
        if (!out.flush())
            std::abort();
        return file;
    }();
    return path;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1e6;
}

void setCounters(benchmark::State& state, tilma::smfshow::ViewerWindow& window, double residentBefore) {
    state.counters["rows"] = double(window.model().records().count());
    state.counters["rss_MB"] = residentMegabytes();
    state.counters["rss_growth_MB"] = residentMegabytes() - residentBefore;
    state.counters["file_MB"] = double(std::filesystem::file_size(tenYearArchive())) / 1e6;
}

// From the Open command to the first screenful drawn.
void BM_OpenAndDrawFirstRows(benchmark::State& state) {
    const QString path = QString::fromStdString(tenYearArchive());
    const double residentBefore = residentMegabytes();
    tilma::smfshow::ViewerWindow window;
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (!window.openArchive(path))
            state.SkipWithError("cannot open the archive");
        window.table()->viewport()->repaint();
    }
    setCounters(state, window, residentBefore);
}
BENCHMARK(BM_OpenAndDrawFirstRows)->Unit(benchmark::kMillisecond);

// From the first screenful to the last, and back.
void BM_ScrollToTheEndAndBack(benchmark::State& state) {
    const double residentBefore = residentMegabytes();
    tilma::smfshow::ViewerWindow window;
    window.resize(1280, 800);
    window.show();
    window.openArchive(QString::fromStdString(tenYearArchive()));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.table()->scrollToBottom();
        window.table()->viewport()->repaint();
        window.table()->scrollToTop();
        window.table()->viewport()->repaint();
    }
    setCounters(state, window, residentBefore);
}
BENCHMARK(BM_ScrollToTheEndAndBack)->Unit(benchmark::kMillisecond);

// The chart of the last 14 days (2,016 records), loaded and drawn.
void BM_ChartOfTheLastFourteenDays(benchmark::State& state) {
    const double residentBefore = residentMegabytes();
    tilma::smfshow::ViewerWindow window;
    window.resize(1280, 800);
    window.show();
    window.openArchive(QString::fromStdString(tenYearArchive()));
    for (auto _ : state) {
        window.openArchive(QString::fromStdString(tenYearArchive())); // marks the chart stale
        window.showChart();
        window.repaint();
    }
    setCounters(state, window, residentBefore);
}
BENCHMARK(BM_ChartOfTheLastFourteenDays)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    tenYearArchive();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
