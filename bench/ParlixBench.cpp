// Chat engine throughput: load (read, decode, parse, cut) and analysis of generated chats.
//
// Besides time, each benchmark reports messages and megabytes per second, a ratio against a
// baseline measured in the same run (x_baseline: time over the time to read and decode the file,
// the least any loader does),
// and the peak memory of the whole command-line job ("parlix --report --json") on that file.

#include "ChatGenerator.h"
#include "ChatParser.h"
#include "Statistics.h"
#include "Text.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

/// One generated chat file per size, made once per run.
struct TChatFile {
    QString Path;
    qint64 Bytes = 0;
};

const QTemporaryDir& Folder()
{
    static const QTemporaryDir folder;
    return folder;
}

const TChatFile& ChatFile(int messages)
{
    static std::map<int, TChatFile> files;
    auto found = files.find(messages);
    if (found == files.end()) {
        Tools::TChatOptions options;
        options.MessageCount = messages;
        options.Seed = 42;
        const QString path = Folder().filePath(QStringLiteral("chat-%1.txt").arg(messages));
        Tools::WriteChatText(options, path);
        found = files.emplace(messages, TChatFile{path, QFileInfo(path).size()}).first;
    }
    return found->second;
}

/// Seconds to read and decode the file: the baseline every loader pays.
double BaselineSeconds(const TChatFile& file)
{
    QElapsedTimer timer;
    timer.start();
    const QString text = Platform::DecodeUtf8(Platform::ReadFileBytes(file.Path), file.Path);
    benchmark::DoNotOptimize(text.size());
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

/// Peak resident memory (MB) of "parlix --report --json" on the file, in a child process.
double JobPeakMegabytes(const TChatFile& file)
{
    const QByteArray program = PARLIX_PROGRAM;
    const QByteArray path = QFile::encodeName(file.Path);
    const QByteArray devNull = "/dev/null";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, devNull.constData(), O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>("--report"), const_cast<char*>("--json"),
                    const_cast<char*>("--partner"), const_cast<char*>("Ann"), const_cast<char*>(path.constData()), nullptr};
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return -1;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void Report(benchmark::State& state, const TChatFile& file, int messages, const QElapsedTimer& loop, double baseline,
            bool measureJob)
{
    const auto iterations = static_cast<int64_t>(state.iterations());
    state.SetItemsProcessed(iterations * messages);
    state.SetBytesProcessed(iterations * file.Bytes);
    state.counters["file_MB"] = static_cast<double>(file.Bytes) / (1024 * 1024);
    const double secondsPerRun = static_cast<double>(loop.nsecsElapsed()) / 1e9 / static_cast<double>(iterations);
    state.counters["x_baseline"] = secondsPerRun / baseline;
    if (measureJob) {
        const double peak = JobPeakMegabytes(file);
        state.counters["job_peak_MB"] = peak;
        state.counters["job_peak_per_file_size"] = peak / (static_cast<double>(file.Bytes) / (1024 * 1024));
    }
}

/// Times body over the benchmark's iterations on the chat of state.range(0) messages.
template <class Body>
void Measure(benchmark::State& state, bool measureJob, Body&& body)
{
    const int messages = static_cast<int>(state.range(0));
    const TChatFile& file = ChatFile(messages);
    const double baseline = BaselineSeconds(file);
    QElapsedTimer loop;
    loop.start();
    for (auto _ : state)
        body(file);
    Report(state, file, messages, loop, baseline, measureJob);
}

/// The whole job: read, decode, parse, cut into conversations, every statistic.
void BM_LoadAndAnalyse(benchmark::State& state)
{
    Measure(state, true, [](const TChatFile& file) {
        Parlix::TChatState chat;
        Parlix::LoadChatFile(chat, file.Path, QStringLiteral("Ann"));
        benchmark::DoNotOptimize(chat.StatPoints);
    });
}

/// Reading, decoding and parsing only.
void BM_Parse(benchmark::State& state)
{
    Measure(state, false, [](const TChatFile& file) {
        const QByteArray bytes = Platform::ReadFileBytes(file.Path);
        const auto parsed = Parlix::ParseChatText(bytes, QStringLiteral("Ann"), 2025);
        benchmark::DoNotOptimize(parsed.data());
    });
}

/// The statistics alone, on a chat already parsed and cut.
void BM_Analyse(benchmark::State& state)
{
    Parlix::TChatState chat;
    Parlix::LoadChatFile(chat, ChatFile(static_cast<int>(state.range(0))).Path, QStringLiteral("Ann"));
    Measure(state, false, [&chat](const TChatFile&) {
        Parlix::AnalizeDatabase(chat);
        benchmark::DoNotOptimize(chat.StatPoints);
    });
}

} // namespace

BENCHMARK(BM_LoadAndAnalyse)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Parse)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Analyse)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(1);

BENCHMARK_MAIN();
