// A consultation list reply ("/counse/index"): its entries, their times and the heights measured
// from their text for the width of a phone, as the consultation rows lay them out, and its paging.
#include "FuzzReply.h"
#include "goods/ConsultModel.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// As tests/sanitizer/lsan.supp for the tests: the font configuration the system library keeps for
// the life of the process is not a leak of ours (scripts/test runs the fuzzers without that file).
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text is measured with the application's font; no window is ever shown. The application
    // lives as long as the process: taking it down at exit, after the fuzzer's own statics, would
    // leave the font caches half freed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication *application = new QGuiApplication(*argc, *argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Json::Parsed parsed = FuzzReply::parse(data, size);
    for (const QJsonValue &msg : FuzzReply::payloads(parsed)) {
        for (const ConsultModel &consult : ConsultModel::listFromJson(msg, 375)) {
            (void)consult.isAnswered();
            (void)consult.createdText();
            (void)consult.modifyText();
            (void)consult.rowHeight();
        }
        const ConsultPage page = ConsultPage::fromJson(msg, 320);
        (void)page.isLast();
    }
    // A lone entry, read and measured for a width too narrow for any text.
    ConsultModel lone = ConsultModel::fromJson(parsed.value);
    lone.measureHeights(0);
    (void)lone.createdText();
    return 0;
}
