// Runs the real hidden main window through many polls against the router named by
// ROAMLET_ROUTER (the simulated one) and prints its memory and CPU time per poll.
#include <QApplication>
#include <QTimer>

#include <cstdio>

#include "RssProbe.h"
#include "app/RoamletApp.h"
#include "router/HWD15Worker.h"
#include "tray/HideForm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const int polls = argc > 1 ? atoi(argv[1]) : 1000;

    TRoamletApp program(UserProgramSetup(), {});
    THideForm& form = program.HideForm();
    // Every poll goes to the router: the answer cache would otherwise serve most of them.
    program.HWD15().Run(&form, TRouterJobKind::Command, [](THWD15& c) { c.SetCacheTimeSec(-1); });

    int done = 0;
    long rssAt100 = 0;
    double cpuAt100 = 0;
    QObject::connect(&form, &THideForm::PollFinished, &app, [&] {
        ++done;
        if (done == 100) {
            rssAt100 = CurrentRssKiB();
            cpuAt100 = CpuSeconds();
        }
        if (done == polls) {
            app.quit();
            return;
        }
        form.UpdateSettings();
    });
    QTimer::singleShot(0, &form, &THideForm::UpdateSettings);
    app.exec();

    const double cpuPerPoll = polls > 100 ? (CpuSeconds() - cpuAt100) / (polls - 100) : 0;
    std::printf(
        "roamlet polls=%d peak_rss_kib=%ld rss_at_100_kib=%ld rss_at_end_kib=%ld "
        "cpu_per_poll_ms=%.3f\n",
        done, PeakRssKiB(), rssAt100, CurrentRssKiB(), cpuPerPoll * 1000);
    return 0;
}
