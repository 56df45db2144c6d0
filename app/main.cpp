// rangeline: flags, then either the game loop (window or headless) or the content validator.
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "app/BalanceReport.hpp"
#include "app/RunOptions.hpp"

int main(int argc, char** argv) {
    CLI::App cli{"rangeline: a tap-to-shoot game"};
    app::RunOptions o;
    cli.add_flag("--headless", o.headless, "Run without a window or GL context");
    cli.add_option("--seconds", o.seconds, "Stop after this much game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--fixed-dt", o.fixedDt, "Fixed time step in seconds (default 1/60 headless)")
        ->check(CLI::Range(0.0001f, 1.0f));
    cli.add_option("--data-dir", o.dataDir, "Directory for the save file and analytics");
    cli.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.add_option("--scene", o.scene, "Scene to start with");
    auto* shot = cli.add_option("--screenshot", o.screenshot, "Write a PNG of the frame at --at seconds");
    cli.add_option("--at", o.screenshotAt, "Game time of the screenshot")
        ->needs(shot)
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Seed for anything random");
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay, "Let the bot play");
    cli.add_flag("--all-levels", o.allLevels, "With --autoplay: play every level once from fresh data")
        ->needs(autoplay);
    cli.add_flag("--no-ads", o.noAds, "Interstitial ads never load; play goes on as if none was available");
    auto* record = cli.add_option("--record", o.record, "Write every input of the run to FILE (JSON lines)");
    cli.add_option("--replay", o.replay, "Play back a recording made with --record")
        ->check(CLI::ExistingFile)
        ->excludes(record)
        ->excludes(autoplay);

    auto* validate = cli.add_subcommand("validate", "Check scene files and report every problem");
    std::vector<std::string> files;
    validate->add_option("files", files, "Scene files (default: every scene under content/)");

    cli.add_option("--content-dir", o.contentDir, "Content folder to run from")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--watch", o.watch, "Reload content files when they change (validated first)");

    auto* report =
        cli.add_subcommand("report", "Play every level with a human-like bot and write a balance report");
    app::ReportOptions reportOptions;
    report->add_option("--runs", reportOptions.runs, "Runs per level")->check(CLI::Range(1, 10000));
    report->add_option("--out", reportOptions.out, "Directory for index.html and levels.csv");
    report->add_option("--levels", reportOptions.levels, "Only the first this many levels")
        ->check(CLI::Range(1, 1000));
    report->add_option("--seed", reportOptions.seed, "Seed of the bot's timing");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }
    spdlog::set_level(spdlog::level::from_str(o.logLevel));
    if (*validate) return app::Validate(files, RL_CONTENT_DIR);
    if (*report) {
        if (!o.contentDir.empty()) reportOptions.contentDir = o.contentDir;
        return app::Report(reportOptions);
    }
    return app::Run(o);
}
