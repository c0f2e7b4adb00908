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
inline constexpr uint32_t NomReseauSupprime = 64;  // ERROR_NETNAME_DELETED
inline constexpr uint32_t ParametreIncorrect = 87;
inline constexpr uint32_t TubeCasse = 109;
inline constexpr uint32_t DisquePlein = 112;
inline constexpr uint32_t DelaiSemaphoreDepasse = 121;  // ERROR_SEM_TIMEOUT
inline constexpr uint32_t NomInvalide = 123;            // ERROR_INVALID_NAME
inline constexpr uint32_t DejaExistant = 183;
inline constexpr uint32_t TubeOccupe = 231;              // ERROR_PIPE_BUSY
inline constexpr uint32_t TubeNonConnecte = 233;         // ERROR_PIPE_NOT_CONNECTED
inline constexpr uint32_t DonneesSupplementaires = 234;  // ERROR_MORE_DATA
inline constexpr uint32_t DelaiDepasse = 258;            // WAIT_TIMEOUT
inline constexpr uint32_t OperationAnnulee = 995;
inline constexpr uint32_t EnCours = 997;  // ERROR_IO_PENDING
inline constexpr uint32_t ConnexionRefusee = 1225;
inline constexpr uint32_t ConnexionAbandonnee = 1236;   // ERROR_CONNECTION_ABORTED
inline constexpr uint32_t AucuneCorrespondance = 1332;  // ERROR_NONE_MAPPED: unknown account
inline constexpr uint32_t WsaInterrompu = 10004;
inline constexpr uint32_t WsaAccesRefuse = 10013;
inline constexpr uint32_t WsaArgumentInvalide = 10022;
inline constexpr uint32_t WsaBloquant = 10035;
inline constexpr uint32_t WsaFamilleNonSupportee = 10047;
inline constexpr uint32_t WsaMessageTropLong = 10040;  // WSAEMSGSIZE
inline constexpr uint32_t WsaAdresseUtilisee = 10048;
inline constexpr uint32_t WsaConnexionAbandonnee = 10053;
inline constexpr uint32_t WsaConnexionReinitialisee = 10054;
inline constexpr uint32_t WsaNonConnecte = 10057;
inline constexpr uint32_t WsaDelaiDepasse = 10060;
inline constexpr uint32_t WsaConnexionRefusee = 10061;
inline constexpr uint32_t WsaHoteInconnu = 11001;  // WSAHOST_NOT_FOUND
// An errno without a row: this bit (the application-defined codes' bit) with the errno.
inline constexpr uint32_t ErrnoSansCorrespondance = 0x20000000;
}  // namespace CodesErreur

// The Windows code of a Linux errno value; a value without a row gives 0x20000000 | errno.
uint32_t CodeErreurDepuisErrno(int AErrno);

// The calling thread's last error (errno), as a Windows code.
uint32_t DerniereErreurSysteme();

// Errors of transport channels have their own codes per kind: a local channel stands for a named
// pipe, a TCP channel for a Winsock socket.
enum class TypeGenreCanal { Local, Tcp };
// AEnConnexion: the error came while the connection was being made (ETIMEDOUT is 10060 there
// and 121 on an established TCP connection; EAGAIN is a full backlog on a local connect).
uint32_t CodeErreurCanal(int AErrno, TypeGenreCanal AGenre, bool AEnConnexion);
// True for the channel codes of a shortage of the process or the system (EMFILE, ENFILE,
// ENOBUFS, ENOMEM): they pass when descriptors or memory are freed.
bool EstErreurManqueRessources(uint32_t ACode);

// The Windows code of a getaddrinfo/getnameinfo result (EAI_SYSTEM takes AErrno's code).
uint32_t CodeErreurResolution(int AEai, int AErrno);

// The WinHTTP code of a libcurl result (CURLcode): 0 for success, 12004 (ERROR_WINHTTP_INTERNAL_ERROR)
// for a result without a row.
uint32_t CodeErreurCurl(int ACodeCurl);

// The system's text for a Windows code (strerror of the matching errno, gai_strerror for the
// name-resolution codes, or the text of the few codes with no errno twin); empty for an unknown
// code.
String MessageErreurSysteme(uint32_t ACode);
