/*
 * Parses the command line and runs the application; a parse error exits with 2, a help request
 * prints the usage and exits with 0.
 */
#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    rollway::app::Options options;
    std::string error;
    if (!rollway::app::ParseCommandLine(argc, argv, options, error)) {
        rollway::Log(error);
        return 2;
    }
    if (options.help) {
        std::fputs(rollway::app::UsageText(), stdout);
        return 0;
    }
    return rollway::app::Run(options);
}
