#pragma once

// The relay's own service login on the main server, made once: the main server stores the login and
// the fingerprint, which then logs the relay in as a password digest would.

#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"

inline constexpr int32_t kLongueurLoginService = 15;

struct TypeLoginService {
  TypeLoginOffusque Login;
  TypeMotDePasseOffusque EmpreinteNumerique;
};

// Login and password: 15 characters each, none twice, every character class present, from the
// system's generator. The clear password is held only obfuscated until its salted digest is made,
// then wiped; the digest is the fingerprint.
TypeLoginService GenererLoginService();
