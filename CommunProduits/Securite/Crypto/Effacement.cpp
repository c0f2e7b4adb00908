#include "CommunProduits/Securite/Crypto/Effacement.h"

#include <openssl/crypto.h>

void Effacer(TBytes& AOctets) { OPENSSL_cleanse(AOctets.data(), AOctets.size()); }

void Effacer(std::span<uint8_t> AOctets) { OPENSSL_cleanse(AOctets.data(), AOctets.size()); }

void Effacer(String& ATexte) { OPENSSL_cleanse(ATexte.data(), ATexte.size() * sizeof(char16_t)); }

void Effacer(std::string& ATexte) { OPENSSL_cleanse(ATexte.data(), ATexte.size()); }
