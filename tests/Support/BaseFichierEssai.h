#pragma once

#include "relay/base/Fichier/FichierNetBase.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"

// A database of one table ("Table1", its payload the given bytes) and its file object over a
// path, in the current format. A database made to be read has no secret and an empty table.
struct TBaseFichierEssai {
  TBaseFichierEssai(StringView AChemin, TBytes AContenuTable, bool APourLecture = false) {
    Infos->Identifiant = u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
    if (!APourLecture)
      Infos->Gestion = TGestionSecretChiffrementSymetrique::CreerNouveau(Echangeur, 0);
    Infos->Donnees = {CreerReference<TNetDonneeEssai>(u"Table1", std::move(AContenuTable))};
    Fichier.SetNomFichier(String(AChemin), false);
  }

  const TBytes& Table() const { return Infos->Donnees[0]->Contenu; }

  IPtr<TEchangeurSecretEssai> Echangeur = CreerReference<TEchangeurSecretEssai>();
  IPtr<TInfosNetBaseEssai> Infos = CreerReference<TInfosNetBaseEssai>();
  TListeNetFormatterClass Formats{
      TNetDatabaseFormatter::Format(), {&TNetDatabaseFormatter::Format()}, Echangeur};
  // The names a read resolves (the targets of commands).
  IPtr<TContexteSerialisation> Contexte = CreerReference<TContexteSerialisation>(nullptr);
  TFichierNetBase Fichier{*Infos, Formats, Contexte};
};
