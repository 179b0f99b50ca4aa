// The window's start with a stored chat of 1,000,000 messages: from process start to the first
// paint of the loaded dashboard, as a user waits for it. Needs an X server:
//
//   xvfb-run -a -s "-screen 0 1400x1000x24" build/bench/parlix_window_bench
//
// The program first writes the stored chat into a sandbox (a temporary home folder), then starts
// itself again in that sandbox, so the measured process does nothing before the window's start
// that parlix would not do. It reports first_paint_ms (process start to first paint) and times
// the window's later loads of the same chat (the load that "Close statistics" and an import run).

#include "Application.h"
#include "ChatGenerator.h"
#include "MainUI.h"
#include "Text.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int StoredMessages = 1'000'000;
constexpr qint64 PaintTimeoutMs = 120'000;
const char* const SandboxVariable = "PARLIX_WINDOW_BENCH_SANDBOX";

/// Milliseconds since this process started (the kernel counts its start in clock ticks).
double MillisecondsSinceStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22 (start time) counts from field 3, the first after the parenthesised name.
    std::size_t position = text.rfind(')') + 2;
    for (int field = 3; field < 22; ++field)
        position = text.find(' ', position) + 1;
    const double startTicks = std::strtod(text.c_str() + position, nullptr);
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - startTicks * 1000 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

/// Notes the first paint of a widget.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool Painted() const { return FPainted; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        FPainted = FPainted || event->type() == QEvent::Paint;
        return false;
    }

private:
    bool FPainted = false;
};

/// Shows the form and returns once its first paint has been handled; false after the timeout.
bool ShowAndWaitForPaint(Parlix::TForm1& form)
{
    TPaintWatch watch(form.Handle());
    form.Show();
    QElapsedTimer timer;
    timer.start();
    while (!watch.Painted() && timer.elapsed() < PaintTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QCoreApplication::processEvents(); // the paint itself, when the filter saw it just now
    return watch.Painted();
}

double FirstPaintMs = -1;
Parlix::TForm1* Form = nullptr;

/// The window's load of the stored chat again, repainted.
void BM_WindowReload(benchmark::State& state)
{
    for (auto _ : state) {
        Form->LoadFromDatabaseEx();
        Form->Handle()->repaint();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * StoredMessages);
    state.counters["first_paint_ms"] = FirstPaintMs;
    state.counters["first_paint_per_1s_target"] = FirstPaintMs / 1000;
    state.counters["messages"] = static_cast<double>(Form->State().ChatMessages.size());
}

BENCHMARK(BM_WindowReload)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Writes the stored chat into a new sandbox and runs this program again inside it.
int PrepareAndRun(char** argv)
{
    QTemporaryDir sandbox;
    if (!sandbox.isValid()) {
        std::fprintf(stderr, "parlix_window_bench: cannot create a sandbox folder\n");
        return 1;
    }
    const QString home = sandbox.filePath(QStringLiteral("home"));
    const QString database = home + QStringLiteral("/.local/share/Quorvel Software/Parlix/Database/");
    for (const QString& folder : {database, home + QStringLiteral("/.config"), home + QStringLiteral("/.cache"),
                                  sandbox.filePath(QStringLiteral("tmp")), sandbox.filePath(QStringLiteral("registry"))})
        QDir().mkpath(folder);
    Tools::TChatOptions options;
    options.MessageCount = StoredMessages;
    options.Seed = 42;
    options.TimeFormat = Tools::TChatTimeFormat::Hour24;
    Tools::WriteChatText(options, database + QStringLiteral("chatlog.txt"));
    Platform::WriteUtf8TextFile(database + QStringLiteral("chatwith.dat"), options.Partner);

    const auto set = [](const char* name, const QString& value) { ::setenv(name, value.toLocal8Bit().constData(), 1); };
    set("HOME", home);
    set("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    set("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    set("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    set("TMPDIR", sandbox.filePath(QStringLiteral("tmp")));
    set("QOR_REGISTRY_DIR", sandbox.filePath(QStringLiteral("registry")));
    set(SandboxVariable, sandbox.path());
    pid_t child = 0;
    if (::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "parlix_window_bench: cannot start itself again\n");
        return 1;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv(SandboxVariable))
        return PrepareAndRun(argv);

    // As parlix's own start does, up to the first paint of the dashboard.
    Platform::TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle(QStringLiteral("Parlix"));
    Form = application.CreateForm<Parlix::TForm1>();
    if (!ShowAndWaitForPaint(*Form)) {
        std::fprintf(stderr, "parlix_window_bench: the window was not painted (is an X server running?)\n");
        return 1;
    }
    FirstPaintMs = MillisecondsSinceStart();
    std::printf("first paint of the stored %d-message chat: %.0f ms after process start\n", StoredMessages, FirstPaintMs);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
