/*
 * Makes a self-signed authority and a server certificate signed by it, using OpenSSL. The
 * constructor builds the authority first, since the server certificate takes its issuer name, key
 * identifier and signature from it. Clients are given the authority's PEM text, while a server
 * uses the certificate and its key.
 */
#include "support/TestCertificate.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

namespace net_testing {

namespace {

// The caller owns the returned key; the constructor puts it straight into a unique_ptr.
EVP_PKEY* NewKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("cannot make a key");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context supplies what some values are computed from: "hash" uses the subject's public
    // key, and "keyid" copies the issuer's subject key identifier.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("bad certificate extension " + value);
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stored its own copy, so this one has to be freed here.
    X509_EXTENSION_free(ext);
}

// An unsigned certificate for `key` named `commonName`, issued by `issuer` (itself when null).
X509* NewCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer) {
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear, the serial fits in eight bytes as a positive DER integer, with no
    // leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
    // Valid from an hour ago, which tolerates a clock slightly behind, until seven days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    return cert;
}

std::string RandomTag() {
    unsigned char bytes[6];
    RAND_bytes(bytes, sizeof bytes);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string tag;
    for (unsigned char b : bytes) {
        // Two hex digits per byte, high half first: 0x3f gives "3f", and six bytes give twelve
        // characters.
        tag.push_back(kDigits[b >> 4]);
        tag.push_back(kDigits[b & 15]);
    }
    return tag;
}

}  // namespace

TestCertificate::TestCertificate(const std::vector<std::string>& altNames) {
    // Both names carry the same tag, so a pair can be recognised and differs from the pairs of
    // other instances.
    const std::string tag = RandomTag();
    authorityKey_.reset(NewKey());
    authority_.reset(NewCertificate(authorityKey_.get(), "Test Authority " + tag, nullptr));
    X509* ca = authority_.get();
    AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Must be in place before the server certificate asks for "keyid" below, which reads it from
    // the authority.
    AddExtension(ca, ca, NID_subject_key_identifier, "hash");
    // The signature covers the extensions, so signing comes after the last of them.
    if (!X509_sign(ca, authorityKey_.get(), EVP_sha256())) throw std::runtime_error("cannot sign");

    key_.reset(NewKey());
    cert_.reset(NewCertificate(key_.get(), "Test Server " + tag, ca));
    X509* leaf = cert_.get();
    AddExtension(leaf, ca, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(leaf, ca, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(leaf, ca, NID_ext_key_usage, "serverAuth");
    AddExtension(leaf, ca, NID_authority_key_identifier, "keyid");
    std::string alt;
    for (const std::string& n : altNames) alt += (alt.empty() ? "" : ",") + n;
    if (!alt.empty()) AddExtension(leaf, ca, NID_subject_alt_name, alt);
    if (!X509_sign(leaf, authorityKey_.get(), EVP_sha256())) throw std::runtime_error("cannot sign");
}

std::string TestCertificate::AuthorityPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, authority_.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own buffer, so the text is copied before the BIO is freed.
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

std::filesystem::path TestCertificate::WriteAuthority(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << AuthorityPem();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

}  // namespace net_testing
