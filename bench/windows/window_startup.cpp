// Start-up time and peak memory of a windowed program, measured from outside it.
//
//   window_startup [--runs N] [--warmup N] --title TITLE -- PROGRAM [ARGUMENTS...]
//
// Each run starts PROGRAM on the X display of $DISPLAY and times it until a window titled
// TITLE is mapped (the window shown), then asks that window to close as a window manager
// does (WM_DELETE_WINDOW) and times it until the process has ended. The peak resident set
// size and the processor time (user and system, which other programs on a busy machine
// disturb far less than the clock) are the kernel's figures for the ended process, as
// /usr/bin/time -v reports them. The warm-up runs fill the file cache and are not counted.
//
// Prints one line per run and a summary of the median, the best and the worst.
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
    double shown_ms = 0; // start until the window was mapped
    double ended_ms = 0; // start until the process had ended after the close request
    double cpu_ms = 0;   // processor time of its whole life, user and system
    long peak_kb = 0;
};

class Display {
public:
    Display() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "cannot open the X display \"%s\"\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Every window mapped as a child of the root (a top-level window without a window
        // manager, or a manager's frame) is reported.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        protocols_ = atom("WM_PROTOCOLS");
        delete_window_ = atom("WM_DELETE_WINDOW");
        net_wm_name_ = atom("_NET_WM_NAME");
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }

    int fd() const { return xcb_get_file_descriptor(connection_); }

    // The next mapped window, if one was reported since the last call.
    std::optional<xcb_window_t> next_mapped() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            std::free(event);
            if (mapped)
                return window;
        }
        return std::nullopt;
    }

    std::string title(xcb_window_t window) {
        for (xcb_atom_t property : {net_wm_name_, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
            auto cookie = xcb_get_property(connection_, 0, window, property,
                                           XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
            xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
            if (!reply)
                continue;
            std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                             xcb_get_property_value_length(reply));
            std::free(reply);
            if (!text.empty())
                return text;
        }
        return {};
    }

    // What a window manager sends when the user clicks a window's close box.
    void ask_to_close(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols_;
        message.data.data32[0] = delete_window_;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name) {
        auto cookie = xcb_intern_atom(connection_, 0, std::strlen(name), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t protocols_ = 0;
    xcb_atom_t delete_window_ = 0;
    xcb_atom_t net_wm_name_ = 0;
};

[[noreturn]] void usage() {
    std::fprintf(
        stderr,
        "usage: window_startup [--runs N] [--warmup N] --title TITLE -- PROGRAM [ARGS...]\n");
    std::exit(64);
}

std::optional<Run> run_once(Display& display, const std::string& title, char** command) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return std::nullopt;
    }
    if (pid == 0) {
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }

    Run run;
    int status = 0;
    rusage usage{};
    std::optional<xcb_window_t> window;
    while (!window) {
        pollfd wait_for_x{display.fd(), POLLIN, 0};
        poll(&wait_for_x, 1, 5);
        while (std::optional<xcb_window_t> mapped = display.next_mapped()) {
            if (display.title(*mapped) == title) {
                window = mapped;
                run.shown_ms = ms_since(start);
                break;
            }
        }
        if (!window && wait4(pid, &status, WNOHANG, &usage) == pid) {
            std::fprintf(stderr, "%s ended before showing a window \"%s\"\n", command[0],
                         title.c_str());
            return std::nullopt;
        }
        if (!window && ms_since(start) > 30000) {
            std::fprintf(stderr, "no window \"%s\" within 30 s\n", title.c_str());
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            return std::nullopt;
        }
    }

    display.ask_to_close(*window);
    while (wait4(pid, &status, WNOHANG, &usage) != pid) {
        if (ms_since(start) > 60000) {
            std::fprintf(stderr, "%s did not end when its window was closed\n", command[0]);
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            return std::nullopt;
        }
        usleep(200);
    }
    run.ended_ms = ms_since(start);
    run.peak_kb = usage.ru_maxrss;
    auto ms = [](const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; };
    run.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
    while (display.next_mapped()) {
    }
    return run;
}

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 20;
    int warmup = 2;
    std::string title;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--" && i + 1 < argc) {
            ++i;
            break;
        }
        if (i + 1 >= argc)
            usage();
        if (argument == "--runs")
            runs = std::atoi(argv[++i]);
        else if (argument == "--warmup")
            warmup = std::atoi(argv[++i]);
        else if (argument == "--title")
            title = argv[++i];
        else
            usage();
    }
    if (i >= argc || title.empty() || runs < 1 || warmup < 0)
        usage();
    char** command = argv + i;

    Display display;
    std::vector<Run> measured;
    for (int r = 0; r < warmup + runs; ++r) {
        const std::optional<Run> run = run_once(display, title, command);
        if (!run)
            return 1;
        if (r < warmup)
            continue;
        measured.push_back(*run);
        std::printf("run %2d: shown %7.1f ms, ended %7.1f ms, processor %7.1f ms, peak %7.1f MB\n",
                    r - warmup + 1, run->shown_ms, run->ended_ms, run->cpu_ms,
                    run->peak_kb / 1024.0);
    }

    std::vector<double> shown, ended, cpu, peak;
    for (const Run& run : measured) {
        shown.push_back(run.shown_ms);
        ended.push_back(run.ended_ms);
        cpu.push_back(run.cpu_ms);
        peak.push_back(run.peak_kb / 1024.0);
    }
    auto summary = [](const char* name, const std::vector<double>& values, const char* unit) {
        std::printf("%-9s median %7.1f %s  best %7.1f %s  worst %7.1f %s\n", name, median(values),
                    unit, *std::min_element(values.begin(), values.end()), unit,
                    *std::max_element(values.begin(), values.end()), unit);
    };
    std::printf("%s, %d runs:\n", command[0], runs);
    summary("shown", shown, "ms");
    summary("ended", ended, "ms");
    summary("processor", cpu, "ms");
    summary("peak", peak, "MB");
    return 0;
}
