// The companion on a shared database: init by URL, and the refusal of a
// database that already holds the program's tables.
#include "clirun.h"
#include "pgserver.h"

#include <gtest/gtest.h>

namespace {

using ovaft::testing::Outcome;
using ovaft::testing::run;

TEST(CliServer, InitWritesTheSchemaOnceAndRefusesASecondTime) {
    QString url;
    try {
        url = ovaft::testing::PgServer::shared().createDatabase();
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    const Outcome first = run({"--db", url, "init"});
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith("Empty database written at postgresql://")) << first.out.toStdString();

    const Outcome again = run({"--db", url, "init"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.indexOf("already holds tables of this program"), -1) << again.err.toStdString();

    // The schema is usable by the other commands: an empty export of employers.
    const Outcome exported = run({"--db", url, "export", "ER"});
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();

    const Outcome secret = run({"--db", "postgresql://clerk:Hush4711@127.0.0.1:1/payroll", "init"});
    EXPECT_EQ(secret.status, 1);
    EXPECT_EQ((secret.out + secret.err).indexOf("Hush4711"), -1) << secret.err.toStdString();
    ovaft::testing::PgServer::shared().dropDatabase(url);
}

}  // namespace
