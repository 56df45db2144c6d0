/*
 * Turns argv into one Command. Options are first bound to that Command's fields, many with a
 * validator that words the refusal; a single parse call then fills them and may throw. Help and
 * refused lines come back as kind Exit, before the log level is touched. Otherwise the subcommand
 * found settles the kind, and report and generate are handed the content folder.
 */
#include "app/CommandLine.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

namespace app {

namespace {

// 1000000 and 0.0001, not 1000000.000000 and 0.000100.
std::string Shown(double v) {
    // The bound keeps the cast inside long long and the digits exact: 1e6 gives 1000000, while
    // 1e300 is whole too but goes to fmt.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return fmt::format("{}", v);
}

// A number in [min, max]; words are "not a number", rather than CLI11's range with every digit of a double.
CLI::Validator Number(double min, double max = std::numeric_limits<double>::max()) {
    // The bounds are copied into the lambda because the option keeps it and runs it during parse,
    // after this function has returned. An empty result accepts the text.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // end must reach the last character, so "5s" is refused. isfinite turns away inf, nan
            // and an overflowing 1e999; a nan would otherwise pass both comparisons below, which
            // are false for it.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v))
                return "not a number: '" + text + "'";
            if (v < min) return "must be at least " + Shown(min) + ", was " + text;
            if (v > max) return "must be at most " + Shown(max) + ", was " + text;
            return {};
        },
        "NUMBER");
}

// A whole number in [min, max], with the same words as Number.
CLI::Validator Whole(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            // strtoll sets errno on overflow but does not clear it, so a value left by an earlier
            // call would make a good number look too large.
            errno = 0;
            char* end = nullptr;
            const long long v = std::strtoll(text.c_str(), &end, 10);
            // Base 10 stops at the first character that is no digit: 1.5 and 1e3 leave a rest and
            // are refused, while 010 is ten.
            if (text.empty() || end != text.c_str() + text.size())
                return "not a whole number: '" + text + "'";
            if (errno == ERANGE || v > max) return "must be at most " + std::to_string(max) + ", was " + text;
            if (v < min) return "must be at least " + std::to_string(min) + ", was " + text;
            return {};
        },
        "INTEGER");
}

// A path named on the command line: an empty one would quietly mean the default, or nothing.
CLI::Validator NonEmptyPath(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            return text.empty() ? "an empty path; name " + what + " or leave the flag out" : std::string{};
        },
        "PATH");
}

// Game time beyond this (over eleven days) is a typing slip, not a run anyone waits for.
constexpr double kLongestRun = 1e6;
// 2^32 - 1, the most a 32-bit seed such as ReportOptions::seed holds; 4294967296 is refused rather
// than wrapped round to 0.
constexpr long long kLargestSeed = 4294967295;

}  // namespace

Command ParseCommandLine(int argc, char** argv) {
    Command c;
    CLI::App cli{"rangeline: a tap-to-shoot game"};
    // A bad flag is followed by the usage, so the right spelling is in sight.
    cli.failure_message(CLI::FailureMessage::help);
    RunOptions& o = c.run;
    cli.add_flag("--headless", o.headless, "Run without a window or GL context");
    cli.add_option("--seconds", o.seconds, "Stop after this much game time")->check(Number(0, kLongestRun));
    cli.add_option("--fixed-dt", o.fixedDt, "Fixed time step in seconds (default 1/60 headless)")
        ->check(Number(kFixedDtRange.min, kFixedDtRange.max));
    cli.add_option("--data-dir", o.dataDir, "Directory for the save file and analytics")
        ->check(NonEmptyPath("a directory"));
    cli.add_option("--content-dir", o.contentDir, "Play the scenes and templates of this content folder")
        ->check(NonEmptyPath("a directory") & CLI::ExistingDirectory);
    // spdlog's from_str answers off for a name it does not know, so without this list a misspelt
    // level would silence the log.
    cli.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    cli.add_option("--scene", o.scene, "Scene to start with");
    auto* shot = cli.add_option("--screenshot", o.screenshot, "Write a PNG of the frame at --at seconds")
                     ->check(NonEmptyPath("a file"));
    cli.add_option("--at", o.screenshotAt, "Game time of the screenshot")
        ->needs(shot)
        ->check(Number(0, kLongestRun));
    cli.add_option("--seed", o.seed, "Seed for anything random")->check(Whole(0, kLargestSeed));
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay, "Let the bot play");
    auto* allLevels =
        cli.add_flag("--all-levels", o.allLevels, "With --autoplay: play every level once from fresh data")
            ->needs(autoplay);
    // The needs form a chain: --jobs asks for --all-levels, which asks for --autoplay, so all
    // three must be given together.
    cli.add_option("--jobs,-j", o.jobs,
                   "With --all-levels --headless: levels played side by side, each in its own world "
                   "(default: every core)")
        ->check(Whole(1, 256))
        ->needs(allLevels);
    cli.add_flag("--no-ads", o.noAds, "Interstitial ads never load; play goes on as if none was available");
    auto* record = cli.add_option("--record", o.record, "Write every input of the run to FILE (JSON lines)")
                       ->check(NonEmptyPath("a file"));
    // Excluding --autoplay rules out --all-levels and --jobs as well, since they depend on it.
    cli.add_option("--replay", o.replay, "Play back a recording made with --record")
        ->check(CLI::ExistingFile)
        ->excludes(record)
        ->excludes(autoplay);
    cli.add_option(
           "--hash-trace", o.hashTrace,
           "Write the state's part hashes (physics, tweens, objects, record) after every frame to FILE")
        ->check(NonEmptyPath("a file"));

    auto* validate = cli.add_subcommand("validate", "Check scene files and report every problem");
    validate->add_option("files", c.files,
                         "Scene, level or template files (default: every scene under the content folder)");
    validate->add_option("--content-dir", o.contentDir, "Check this content folder (default: the game's)")
        ->check(NonEmptyPath("a directory") & CLI::ExistingDirectory);

    cli.add_flag("--watch", o.watch, "Reload content files when they change (validated first)");

    auto* report =
        cli.add_subcommand("report", "Play every level with each player profile and write a balance report");
    report->add_option("--runs", c.report.runs, "Runs per level")->check(Whole(1, 10000));
    report->add_option("--out", c.report.out, "Directory for index.html and levels.csv")
        ->check(NonEmptyPath("a directory"));
    // The field's 0 means all levels and is had by leaving the flag out; typed, it is refused.
    report->add_option("--levels", c.report.levels, "Only the first this many levels")->check(Whole(1, 1000));
    report
        ->add_option("--jobs,-j", c.report.jobs,
                     "Threads playing the runs side by side, levels ahead too (default: every core)")
        ->check(Whole(1, 64));
    // Kept apart from the run's flag of the same name: `--seed 5 report` sets only the run's seed,
    // `report --seed 5` only the report's.
    report->add_option("--seed", c.report.seed, "Seed of the bot's timing")->check(Whole(0, kLargestSeed));

    auto* generate = cli.add_subcommand(
        "generate", "Write new level roots from the designer's curve (content/Design/LevelCurve.json)");
    generate->add_option("--from", c.generate.from, "First level to write")
        ->required()
        ->check(Whole(1, 10000));
    generate->add_option("--to", c.generate.to, "Last level to write")->required()->check(Whole(1, 10000));
    generate->add_option("--seed", c.generate.seed, "Seed of the levels' layout")
        ->check(Whole(0, kLargestSeed));
    generate
        ->add_option("--out", c.generate.out, "Content folder to write into (default: the content folder)")
        ->check(NonEmptyPath("a directory"));
    generate
        ->add_option("--curve", c.generate.curve,
                     "The difficulty curve (default: <content>/Design/LevelCurve.json)")
        ->check(NonEmptyPath("a file"));
    generate->add_option("--jobs,-j", c.generate.jobs, "Levels played side by side")->check(Whole(1, 64));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a ParseError, so it must be caught first, or asking for help would
        // end with 2. exit prints the help and returns 0.
        c.kind = Command::Kind::Exit;
        c.exitCode = cli.exit(e);
        return c;
    } catch (const CLI::ParseError& e) {
        // Called for what it prints; the code it returns, which differs by kind of error, is
        // dropped in favour of a single 2.
        cli.exit(e);
        c.kind = Command::Kind::Exit;
        c.exitCode = 2;
        return c;
    }
    spdlog::set_level(spdlog::level::from_str(o.logLevel));
    // A subcommand tests true if it was on the line; with none of them, kind stays Run.
    if (*validate) c.kind = Command::Kind::Validate;
    if (*report) {
        c.kind = Command::Kind::Report;
        // Empty means no folder was named, and must not overwrite the RL_CONTENT_DIR default
        // already in c.report.
        if (!o.contentDir.empty()) c.report.contentDir = o.contentDir;
    }
    if (*generate) {
        c.kind = Command::Kind::Generate;
        c.generate.contentDir = o.contentDir;
    }
    return c;
}

}  // namespace app
