/*
 * Turns a failed file lock into an exception once no opening mode is left to try. The message is
 * chosen by elimination: missing rights, then a read-only file, then a file in use.
 */
#include "relay/utilisateurs/VerrouillageFichierUTI.h"

#include <unistd.h>

#include <filesystem>

#include "CommunProduits/Base/Format.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/FichierNetBase.h"

void TGestionnaireResultatVerrouillageFichierUTI::SurEchecVerrouillage(
    TNetBase&, TypeModeOuvertureFichier, TypeModeOuvertureFichier ASuivant,
    TFichierNetBase& AFichier) {
  if (ASuivant != TypeModeOuvertureFichier::GOF_Aucun) return;
  throw EExceptionVerrouillageFichier(CreerErreur(MessageEchec(AFichier.GetNomFichier())));
}

String TGestionnaireResultatVerrouillageFichierUTI::MessageEchec(const String& AChemin) {
  const std::string chemin = EnUtf8(AChemin);
  const String nom = DepuisUtf8(std::filesystem::path(chemin).filename().string());
  std::error_code erreur;
  // With the error_code overload, a lookup that fails answers false instead of throwing, so an
  // unreachable file gets the same message as an absent one.
  if (!std::filesystem::exists(chemin, erreur))
    return Format(u"Vous ne possédez pas les droits permettant d'écrire le fichier %s", {nom});
  if (access(chemin.c_str(), W_OK) != 0) return Format(u"Le fichier %s est en lecture seule.", {nom});
  return Format(u"Le fichier %s est en cours d'utilisation.", {nom});
}
