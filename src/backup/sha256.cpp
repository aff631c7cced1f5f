/*
 * Wraps one OpenSSL digest context so that bytes can be hashed in pieces. The constructor starts
 * the context, add() feeds it, and result() finishes it and starts it again, so one object can
 * hash several streams in turn.
 */
#include "backup/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace ovaft::backup {

struct Sha256::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
    void start() {
        if (!md || EVP_DigestInit_ex(md, EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("the SHA-256 digest cannot be started");
    }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) { context_->start(); }
Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView bytes) {
    if (!bytes.isEmpty()) EVP_DigestUpdate(context_->md, bytes.data(), static_cast<size_t>(bytes.size()));
}

QByteArray Sha256::result() {
    QByteArray out(EVP_MAX_MD_SIZE, '\0');
    unsigned int n = 0;
    EVP_DigestFinal_ex(context_->md, reinterpret_cast<unsigned char*>(out.data()), &n);
    // The buffer has room for OpenSSL's largest digest; only the n bytes written are kept.
    out.resize(static_cast<qsizetype>(n));
    context_->start();
    return out;
}

}  // namespace ovaft::backup
