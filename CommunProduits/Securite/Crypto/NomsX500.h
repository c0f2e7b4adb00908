#pragma once

#include <openssl/types.h>

#include <cstdint>
#include <string>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// Texts of X.500 names (issuers and subjects of certificates), in the forms and with the flags
// that callers and stored settings use.

// String types: values only; object identifiers ("2.5.4.3=Nom"); short names ("CN=Nom", others
// by object identifier).
inline constexpr uint32_t CERT_SIMPLE_NAME_STR = 1;
inline constexpr uint32_t CERT_OID_NAME_STR = 2;
inline constexpr uint32_t CERT_X500_NAME_STR = 3;
// Flags added to the string type.
inline constexpr uint32_t CERT_NAME_STR_REVERSE_FLAG = 0x2000000;      // last RDN first
inline constexpr uint32_t CERT_NAME_STR_SEMICOLON_FLAG = 0x40000000;   // RDNs joined by "; "
inline constexpr uint32_t CERT_NAME_STR_CRLF_FLAG = 0x8000000;         // RDNs joined by CR LF
inline constexpr uint32_t CERT_NAME_STR_NO_PLUS_FLAG = 0x20000000;     // no "+" inside an RDN
inline constexpr uint32_t CERT_NAME_STR_NO_QUOTING_FLAG = 0x10000000;  // values never quoted

// RDNs in encoded order (reversed with the flag) joined by ", ", the values of one RDN by " + ".
// A value holding , + = " < > # ; a line break, or blanks at an edge is written between double
// quotes, its quotes doubled.
String NomX500EnTexte(const X509_NAME* ANom, uint32_t ATypeTexte);
// The same from the name's DER bytes; bytes that are no name raise kAppelDecodage's message.
String NomX500EnTexte(const TBytes& ANomDer, uint32_t ATypeTexte);

// Reads a text of the forms above (short names or object identifiers, "OID." allowed before one;
// RDNs separated by "," or ";", values of one RDN by "+") into the DER bytes of the name: values as
// UTF8String, the country as PrintableString when it can, in text order unless reversed by the flag. A text
// that is no name raises kAppelEncodageNom's message.
TBytes EncoderNomX500(StringView ATexte, uint32_t ATypeTexte);

// An object identifier in dotted numbers.
std::string TexteOid(const ASN1_OBJECT* AObjet);
