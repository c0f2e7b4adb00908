#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// The Windows error numbers remain the system's own code space: messages, journals and peers
// carry them. Linux errors are mapped to them here, in one table.
namespace CodesErreur {
inline constexpr uint32_t Succes = 0;
inline constexpr uint32_t FichierIntrouvable = 2;
inline constexpr uint32_t CheminIntrouvable = 3;
inline constexpr uint32_t AccesRefuse = 5;
inline constexpr uint32_t HandleInvalide = 6;
inline constexpr uint32_t MemoireInsuffisante = 8;
inline constexpr uint32_t NonSupporte = 50;
inline constexpr uint32_t ParametreIncorrect = 87;
inline constexpr uint32_t TubeCasse = 109;
inline constexpr uint32_t DisquePlein = 112;
inline constexpr uint32_t DejaExistant = 183;
inline constexpr uint32_t DelaiDepasse = 258;  // WAIT_TIMEOUT
inline constexpr uint32_t OperationAnnulee = 995;
inline constexpr uint32_t EnCours = 997;  // ERROR_IO_PENDING
inline constexpr uint32_t ConnexionRefusee = 1225;
inline constexpr uint32_t WsaInterrompu = 10004;
inline constexpr uint32_t WsaBloquant = 10035;
inline constexpr uint32_t WsaAdresseUtilisee = 10048;
inline constexpr uint32_t WsaConnexionAbandonnee = 10053;
inline constexpr uint32_t WsaConnexionReinitialisee = 10054;
inline constexpr uint32_t WsaNonConnecte = 10057;
inline constexpr uint32_t WsaDelaiDepasse = 10060;
inline constexpr uint32_t WsaConnexionRefusee = 10061;
}  // namespace CodesErreur

// The Windows code of a Linux errno value; unknown values give ERROR_GEN_FAILURE (31).
uint32_t CodeErreurDepuisErrno(int AErrno);

// The calling thread's last error (errno), as a Windows code.
uint32_t DerniereErreurSysteme();

// The system's text for a Windows code (strerror of the matching errno, or the text of the few
// codes with no errno twin); empty for an unknown code.
String MessageErreurSysteme(uint32_t ACode);
