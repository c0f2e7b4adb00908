#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Internet/DestinataireMaileva.h"

// The XML envelope of one letter for the postal-mail service, in UTF-8: the root "ObjMaileva"
// with the letter's identity, the time of sending (local) and the user, then the recipient's
// postal fields and the letter's PDF in Base64. Any thread, one envelope per call.
std::vector<uint8_t> EnveloppeMaileva(StringView AIdentifiant, uint32_t ANumero, StringView ANom,
                                      StringView AUtilisateur,
                                      const TypeDestinataireMaileva& ADestinataire,
                                      StringView APdfBase64);
