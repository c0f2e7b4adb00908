#pragma once

#include <cstdint>
#include <string>

// Appends "=" and the two upper-case hexadecimal digits of AOctet.
void AjouterOctetEncode(std::string& ASortie, uint8_t AOctet);

// The quoted-printable form (RFC 2045) of a text whose lines end with CR LF: hard line breaks
// kept, lines cut by soft breaks within 76 characters.
std::string EncoderQuotedPrintable(std::string_view AOctets);
