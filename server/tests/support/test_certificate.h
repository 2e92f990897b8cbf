#pragma once

#include <filesystem>
#include <string>

namespace online::test {

// A self-signed certificate and its private key (PEM, key readable by its owner only), made
// with the openssl program in `folder` for this test run alone; valid for the loopback
// addresses, "localhost" and `extra_name`.
struct TestCertificate {
    std::filesystem::path certificate;
    std::filesystem::path key;
};
TestCertificate make_test_certificate(const std::filesystem::path& folder,
                                      const std::string& extra_name = "phone.test");

// A private key of its own (not the certificate's); with `passphrase`, encrypted with it.
std::filesystem::path make_test_key(const std::filesystem::path& file,
                                    const std::string& passphrase = {});

}  // namespace online::test
