#pragma once

// The main server a relay is given on its command line: "-ServeurPrincipal <address>:<port>", and
// the account it first logs in with, read from a file or standard input
// ("-CompteServeurPrincipal <file>" or "-"), never from the command line, which every user of the
// machine may read. The password stays in memory: the first login stores the relay's own service
// account in the settings in its place.

#include <cstdint>
#include <optional>
#include <string_view>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"

struct TypeCompteServeurPrincipal {
  String Adresse;
  uint16_t Port = 0;
  TypeLoginOffusque Login;
  TypeMotDePasseOffusque MotDePasse;
};

// The longest account text read: a login and a password.
inline constexpr size_t kTailleMaxTexteCompte = 4096;

// From AAdresse, "<address>:<port>" ("[<IPv6 address>]:<port>" too), and ATexte, the login on its
// first line and the password on its second. Raises Exception with what is wrong.
TypeCompteServeurPrincipal LireCompteServeurPrincipal(StringView AAdresse, std::string_view ATexte);

// From the command line of the process; none without "-CompteServeurPrincipal". Raises Exception
// when one of the two switches lacks the other or its value, or the account cannot be read.
std::optional<TypeCompteServeurPrincipal> CompteServeurPrincipalLigneDeCommande();
