// A test on a new, empty database of the private test server (no tables yet),
// dropped afterwards.
#pragma once

#include "pgserver.h"

#include <QString>

#include <gtest/gtest.h>

#include <exception>

namespace ovaft::testing {

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            url = PgServer::shared().createDatabase();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override {
        if (!url.isEmpty()) PgServer::shared().dropDatabase(url);
    }
    QString url;
};

}  // namespace ovaft::testing
