// A translated test program (never shipped): built with its resource strings and a language
// module holding English CHAINES (Traductions/), it starts as the products do and writes what the
// translation gives:
//   charge=<0|1>          the dictionary is loaded (after the start-up check)
//   texte=<text>          one resource string in the process's languages
//   drc=<n>               the number of DRC rows that give back their declared text exactly
//   drc-ecart=<key>       a row that does not
// Arguments are the command line's (-Locale 1033 ...).
#include <cstdio>

#include "CommunProduits/Application/Traduction/AnalyseTraductions.h"
#include "CommunProduits/Application/Traduction/ChainesProgramme.h"
#include "CommunProduits/Application/Traduction/ModuleTraduction.h"
#include "CommunProduits/Application/Traduction/Traduction.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Fichiers/Encodages.h"
#include "CommunProduits/Objets/Fichiers/FluxTexte.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Objets/Texte/FinsDeLigne.h"

KZ_CHAINE_RESSOURCE(ProgrammeTraduit, Salutation, u"Bonjour, \u00e9t\u00e9 \"x\"\t\\ fin");

namespace {

void VerifierDrc() {
  String drc;
  TRessourceTexte(u"DRC").LireContenu(drc, TEncodageTexte::ANSI());
  TLecteurDrc lecteur(drc);
  const std::span<const TTexteCompile> textes = TextesCompilesProgramme();
  String nom;
  int32_t identifiant = 0;
  size_t justes = 0;
  for (size_t i = 0; lecteur.Suivante(nom, identifiant); ++i) {
    const bool juste = i < textes.size() && nom == textes[i].Cle &&
                       lecteur.LireValeur(nom) == AjusterFinsDeLigneParDefaut(textes[i].Texte);
    if (juste)
      ++justes;
    else
      std::printf("drc-ecart=%s\n", EnUtf8(nom).c_str());
  }
  std::printf("drc=%zu/%zu\n", justes, textes.size());
}

}  // namespace

int main(int AArgc, char** AArgv) {
  EnregistrerChainesRessourcesProgramme();
  TLigneDeCommande::CapturerArguments(AArgc, AArgv);
  try {
    const TModulesProgramme modules{ModuleTraduction, ModuleObjets};
    ExecuterInitialisationDifferee();
    const IPtr<IDictionnaireTraductions> dictionnaire =
        TSingletonDictionnaireTraductions::GetDictionnaire();
    std::printf("charge=%d\n", dictionnaire && dictionnaire->EstCharge() ? 1 : 0);
    std::printf("texte=%s\n", EnUtf8(ChargerChaine(ProgrammeTraduit_RS_Salutation)).c_str());
    VerifierDrc();
    return 0;
  } catch (const std::exception& e) {
    std::printf("erreur=%s\n", e.what());
    return 1;
  }
}
