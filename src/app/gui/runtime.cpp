// The runtime library's three entry points: its generation, its release, and
// the run of the whole program (one QApplication, the units, then OVMAIN).
#include "app/gui/registerunits.h"
#include "core/buildconstants.h"
#include "core/programvalues.h"
#include "launcher/runtimeabi.h"
#include "ui/application.h"
#include "windows/shell/ovmain.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

#include <string>
#include <type_traits>
#include <vector>

#if defined(_WIN32)
#define OVAFT_RUNTIME_EXPORT extern "C" __declspec(dllexport)
#else
#define OVAFT_RUNTIME_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// The program's one option is --db; the other words of the tail still reach
// Qt, so its standard options (-platform, -style, ...) keep working.
void runProgram(const char* commandTail) {
    std::vector<std::string> words{"ovaft"};
    std::string word;
    for (const char* p = commandTail ? commandTail : ""; ; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*p == '\0') break;
        } else {
            word += *p;
        }
    }
    // --db <file or URL> chooses the database; it is not handed on to Qt.
    QString chosen;
    for (std::size_t i = 1; i < words.size();) {
        if (words[i] == "--db" && i + 1 < words.size()) {
            chosen = QString::fromLocal8Bit(words[i + 1].c_str());
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i), words.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else if (words[i].rfind("--db=", 0) == 0) {
            chosen = QString::fromLocal8Bit(words[i].c_str() + 5);
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (chosen.isEmpty()) {
        const QSettings settings(QDir::current().filePath(QStringLiteral("ovaft.ini")), QSettings::IniFormat);
        chosen = settings.value(QStringLiteral("database/url")).toString().trimmed();
    }
    ovaft::chooseDatabaseLocation(chosen);

    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());

    QApplication app(argc, argv.data());
    QApplication::setApplicationName(QStringLiteral("ovaft"));
    ovaft::ui::prepareApplication(app);
    ovaft::app::registerUnits();
    ovaft::shell::runMain();
}

}  // namespace

OVAFT_RUNTIME_EXPORT std::int32_t OVAFT_RUNTIME_CALL getPopMajorVersion() { return ovaft::build::kRuntimeGeneration; }

OVAFT_RUNTIME_EXPORT std::uint32_t OVAFT_RUNTIME_CALL getPopVersion() { return ovaft::build::kRuntimeRelease; }

OVAFT_RUNTIME_EXPORT void OVAFT_RUNTIME_CALL execProcess(void* /*instance*/, const char* commandTail,
                                                          std::uint32_t /*requiredRelease*/) {
    runProgram(commandTail);
}

// The entry points keep the launcher's signatures.
static_assert(std::is_same_v<decltype(&getPopMajorVersion), ovaft::runtime::GenerationEntry>);
static_assert(std::is_same_v<decltype(&getPopVersion), ovaft::runtime::ReleaseEntry>);
static_assert(std::is_same_v<decltype(&execProcess), ovaft::runtime::RunEntry>);
