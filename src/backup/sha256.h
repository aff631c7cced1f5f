// SHA-256 of a stream of bytes. The saved files of a large database run to
// hundreds of megabytes and are hashed as they are written, read back and
// restored, so this uses the system's crypto library (with the processor's
// hashing instructions where there are some) rather than a portable loop.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace ovaft::backup {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(QByteArrayView bytes);
    // The digest of everything added (32 bytes); the hash starts again afterwards.
    QByteArray result();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace ovaft::backup
