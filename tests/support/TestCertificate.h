#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace net_testing {

// A throwaway certificate authority and one server certificate it signed, made in memory.
class TestCertificate {
public:
    // A server certificate for these subject alternative names ("DNS:localhost", "IP:127.0.0.1").
    explicit TestCertificate(const std::vector<std::string>& altNames = {"DNS:localhost", "IP:127.0.0.1"});

    X509* certificate() const { return cert_.get(); }
    EVP_PKEY* key() const { return key_.get(); }
    // The authority's certificate as PEM text: what a client trusts.
    std::string AuthorityPem() const;
    // Writes AuthorityPem to a file and returns its path.
    std::filesystem::path WriteAuthority(const std::filesystem::path& file) const;

private:
    struct KeyFree {
        void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    };
    struct CertFree {
        void operator()(X509* x) const { X509_free(x); }
    };
    std::unique_ptr<EVP_PKEY, KeyFree> authorityKey_;
    std::unique_ptr<X509, CertFree> authority_;
    std::unique_ptr<EVP_PKEY, KeyFree> key_;
    std::unique_ptr<X509, CertFree> cert_;
};

}  // namespace net_testing
