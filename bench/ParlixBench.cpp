// Chat engine throughput: load (read, decode, parse, cut) and analysis of generated chats.
//
// Besides time, each benchmark reports messages and megabytes per second, a ratio against a
// baseline measured in the same run (x_baseline: time over the time to read and decode the file,
// the least any loader does),
// and the peak memory of the whole command-line job ("parlix --report --json") on that file.

#include "ChatGenerator.h"
#include "ChatParser.h"
#include "Classifiers.h"
#include "Statistics.h"
#include "Text.h"
#include "WordList.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <map>
#include <utility>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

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

const TChatFile& ChatFile(int messages, Tools::TChatFormatFamily format = Tools::TChatFormatFamily::Original)
{
    static std::map<std::pair<int, Tools::TChatFormatFamily>, TChatFile> files;
    auto found = files.find({messages, format});
    if (found == files.end()) {
        Tools::TChatOptions options;
        options.MessageCount = messages;
        options.Seed = 42;
        options.Format = format;
        const QString path = Folder().filePath(QStringLiteral("chat-%1-%2.txt").arg(messages).arg(static_cast<int>(format)));
        Tools::WriteChatText(options, path);
        found = files.emplace(std::pair{messages, format}, TChatFile{path, QFileInfo(path).size()}).first;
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

/// Runs "parlix --report --json" jobs from a small process forked before the benchmarks grow.
/// A process's peak memory counts the memory of the process it was started from, so jobs
/// started by the benchmark itself would report the benchmark's size too.
class TJobLauncher {
public:
    TJobLauncher()
    {
        int toLauncher[2], fromLauncher[2];
        if (::pipe(toLauncher) != 0 || ::pipe(fromLauncher) != 0)
            return;
        FPid = ::fork();
        if (FPid == 0) {
            ::close(toLauncher[1]);
            ::close(fromLauncher[0]);
            Serve(toLauncher[0], fromLauncher[1]);
            ::_exit(0);
        }
        ::close(toLauncher[0]);
        ::close(fromLauncher[1]);
        FRequests = toLauncher[1];
        FReplies = fromLauncher[0];
    }
    ~TJobLauncher()
    {
        if (FPid <= 0)
            return;
        ::close(FRequests);
        ::close(FReplies);
        ::waitpid(FPid, nullptr, 0);
    }

    /// Peak resident memory (MB) of the job on the file, or -1 when it could not run.
    double PeakMegabytes(const QString& path) const
    {
        const QByteArray name = QFile::encodeName(path);
        const std::uint32_t length = static_cast<std::uint32_t>(name.size());
        long kilobytes = -1;
        if (FPid <= 0 || ::write(FRequests, &length, sizeof length) != sizeof length
            || ::write(FRequests, name.constData(), length) != static_cast<ssize_t>(length)
            || ::read(FReplies, &kilobytes, sizeof kilobytes) != sizeof kilobytes)
            return -1;
        return kilobytes < 0 ? -1 : static_cast<double>(kilobytes) / 1024;
    }

private:
    static void Serve(int requests, int replies)
    {
        std::uint32_t length = 0;
        while (::read(requests, &length, sizeof length) == sizeof length) {
            std::string path(length, '\0');
            if (::read(requests, path.data(), length) != static_cast<ssize_t>(length))
                return;
            const long kilobytes = RunJob(path);
            if (::write(replies, &kilobytes, sizeof kilobytes) != sizeof kilobytes)
                return;
        }
    }

    static long RunJob(const std::string& path)
    {
        const char* program = PARLIX_PROGRAM;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(program), const_cast<char*>("--report"), const_cast<char*>("--json"),
                        const_cast<char*>("--partner"), const_cast<char*>("Ann"), const_cast<char*>(path.c_str()), nullptr};
        pid_t child = 0;
        const int failed = posix_spawn(&child, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed)
            return -1;
        int status = 0;
        rusage usage{};
        if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return -1;
        return usage.ru_maxrss;
    }

    pid_t FPid = -1;
    int FRequests = -1;
    int FReplies = -1;
};

const TJobLauncher* Launcher = nullptr;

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
        const double peak = Launcher->PeakMegabytes(file.Path);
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

/// Reading, decoding and parsing a chat of 100,000 messages in the header shape of the format
/// family state.range(0): the format is inferred before the chat is read.
void BM_ParseFormat(benchmark::State& state)
{
    constexpr int Messages = 100'000;
    const Tools::TChatFormatFamilyName& family = Tools::FormatFamilies()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(family.Name);
    const TChatFile& file = ChatFile(Messages, family.Family);
    const double baseline = BaselineSeconds(file);
    QElapsedTimer loop;
    loop.start();
    for (auto _ : state) {
        const QByteArray bytes = Platform::ReadFileBytes(file.Path);
        const auto parsed = Parlix::ParseChatText(bytes, QStringLiteral("Ann"), 2025);
        benchmark::DoNotOptimize(parsed.data());
    }
    Report(state, file, Messages, loop, baseline, false);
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

/// Classification and word collection of every message text on one thread: the per-message
/// work of the analysis without threads, heat map and conversations.
void BM_ClassifyTexts(benchmark::State& state)
{
    Parlix::TChatState chat;
    Parlix::LoadChatFile(chat, ChatFile(static_cast<int>(state.range(0))).Path, QStringLiteral("Ann"));
    Measure(state, false, [&chat](const TChatFile&) {
        Parlix::TTextClassifier classifier;
        Parlix::TWordList words;
        std::int64_t points = 0;
        for (const Parlix::TMessage& message : chat.ChatMessages)
            points += classifier.Classify(message.Text.Utf8(), &words).Points;
        benchmark::DoNotOptimize(points);
        benchmark::DoNotOptimize(words.Size());
    });
}

} // namespace

BENCHMARK(BM_LoadAndAnalyse)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Parse)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ParseFormat)->DenseRange(0, static_cast<int>(Tools::FormatFamilies().size()) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analyse)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ClassifyTexts)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(1);

int main(int argc, char** argv)
{
    const TJobLauncher launcher; // first, while this process is still small
    Launcher = &launcher;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
