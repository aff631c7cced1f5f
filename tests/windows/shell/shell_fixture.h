// A working folder of its own with a delivered database (the file there, or a
// database on the run's server chosen as the program's location), the program
// values filled, and scripted message boxes, for the main and shutdown window tests.
#pragma once

#include "core/programvalues.h"
#include "data/database.h"
#include "testengine.h"
#include "ui/testsupport/scriptedmessages.h"
#include "windows/shell/startupcheck.h"

#include <QDir>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace ovaft::shell::test {

class WorkingFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        fillProgramValues(programValues());
        testDb.emplace(dir.path());
        if (testDb->onServer()) chooseDatabaseLocation(testDb->location());
        // Past the set-up reminder, except where a test wants it.
        db().exec(QStringLiteral("UPDATE NextID SET cfgstatus = '1'"));
    }
    void TearDown() override {
        chooseDatabaseLocation({});
        QDir::setCurrent(previous);
    }

    static data::Database db() { return data::Database::open(databasePath()); }
    static void addEmployer(int rno, const QString& name, const QString& type = QStringLiteral("R"),
                            const QString& tid = QStringLiteral("123456789")) {
        data::Database d = db();
        data::RowValues v(data::table(QStringLiteral("ER")));
        v.set(QStringLiteral("RNO"), rno)
            .set(QStringLiteral("N1"), name)
            .set(QStringLiteral("TPYR"), type)
            .set(QStringLiteral("IDT"), QStringLiteral("1"))
            .set(QStringLiteral("TID"), tid)
            .set(QStringLiteral("STFILE_1"), QStringLiteral("TX"))
            .set(QStringLiteral("CITY"), QStringLiteral("AUSTIN"))
            .set(QStringLiteral("ST_STATE"), QStringLiteral("TX"))
            .set(QStringLiteral("ZIP"), QStringLiteral("78701"));
        d.insert(v);
    }
    static void addEmployee(int eeno, int erno) {
        data::Database d = db();
        data::RowValues v(data::table(QStringLiteral("EE")));
        v.set(QStringLiteral("EENO"), eeno).set(QStringLiteral("ERNO"), erno).set(QStringLiteral("LN"), QStringLiteral("WORKER"));
        d.insert(v);
    }

    QTemporaryDir dir;
    std::optional<ovaft::testing::TestDatabase> testDb;
    QString previous;
    ui::test::ScriptedMessages boxes;
};

}  // namespace ovaft::shell::test
