// rangeline on a desktop: flags, then the game loop (window or headless), the content validator, the
// balance report or the level generator.
#include "app/BalanceReport.hpp"
#include "app/CommandLine.hpp"
#include "app/RegisterTypes.hpp"
#include "app/RunOptions.hpp"

int main(int argc, char** argv) {
    app::RegisterTypes();
    const app::Command c = app::ParseCommandLine(argc, argv);
    switch (c.kind) {
        case app::Command::Kind::Exit:
            return c.exitCode;
        case app::Command::Kind::Validate:
            return app::Validate(c.files, c.run.contentDir.empty() ? RL_CONTENT_DIR : c.run.contentDir);
        case app::Command::Kind::Report:
            return app::Report(c.report);
        case app::Command::Kind::Generate:
            return app::Generate(c.generate);
        case app::Command::Kind::Run:
            break;
    }
    return app::Run(c.run);
}
