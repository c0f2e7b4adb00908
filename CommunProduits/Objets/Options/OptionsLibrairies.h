#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The library's developer and support options ("Options Librairies"), one process-wide record read
// by code all over the program. Nested records group options; their names are the first parts of
// the options' dotted paths. Defaults are the member initialisers.

enum class TypeOptionDecalage : uint8_t { cDecalageAucun, cDecalageAleatoire, cDecalageFixe };
KZ_DECRIRE_ENUMERATION(TypeOptionDecalage, cDecalageAucun, cDecalageAleatoire, cDecalageFixe)

enum class TypeOptionAssert : uint8_t { cAssertStd, cAssertAsmInt3, cAssertDialogue };
KZ_DECRIRE_ENUMERATION(TypeOptionAssert, cAssertStd, cAssertAsmInt3, cAssertDialogue)

struct TypeOptionsLibrairies {
  bool debug = false;
  struct TypeTrace {
    bool actif = false;
    uint32_t tracerblocs = 0;
  } trace;
  struct TypeXi {
    bool debugxi = false;
    TypeOptionDecalage decalagenumeros = TypeOptionDecalage::cDecalageAucun;
    bool verifximodifie = false;
    bool verifindexes = false;
    bool IgnoreCheckCurrent = true;
    bool autoriseZeroDansMasqueRecherche = true;
    int32_t SeuilSuppressionMultiple = 20;
    bool autoriseErreurGenreDansMasqueRecherche = false;
  } xi;
  struct TypeAssertions {
    TypeOptionAssert OptionAssertThreadPrincipal = TypeOptionAssert::cAssertStd;
    TypeOptionAssert OptionAssertAutreThread = TypeOptionAssert::cAssertStd;
  } assertions;
  struct TypeNetbase {
    bool affichageTrace = false;
    bool verificationpostlecture = false;
    bool boitechecktransactionclient = false;
    bool NouvelleBaseCommeExemple = false;
    bool VerifierDechiffrementALaLecture = false;
  } netbase;
  struct TypeDatabase {
    bool coutVerificateurs = false;
  } database;
  struct TypeResultatbase {
    bool tracer = false;
    bool tracerpileappel = false;
    int32_t profondeurpileappels = -1;
  } resultatbase;
  struct TypeServeurhttp {
    bool ActiverKeepAlive = true;
  } serveurhttp;
  struct TypeReseau {
    uint32_t TaillePaquetsFlux = 1024;
    uint32_t TraceChargementBase = 0;
    uint32_t TraceFormatEchangeServeur = 0;
    uint32_t TraceFormatEchangeClient = 0;
  } reseau;
  struct TypeInterlocuteur {
    int32_t DelaiAttenteMax = 300000;
  } Interlocuteur;
  struct TypeGestionTransfertFlux {
    bool CalculEmpreinteFluxComplet = false;
    bool OptimisationCacheActivee = true;
    bool TraceCalculFluxMinimal = false;
  } GestionTransfertFlux;
  struct TypeGuiVesk {
    uint32_t DelaiEditabiliteDoubleClicMultilignes = 160;
    bool CheckCtrlOngletsEtAffichagesActivate = false;
  } GuiVesk;
  struct TypeServiceWeb {
    bool ValiderRequetes = false;
    bool ValiderReponses = false;
  } ServiceWeb;
  bool ComparaisonsParIcu = true;
  bool TolererInenxistenceJetonLogin = false;
  bool AffichagesToujoursVisibles = false;
  bool EspionStructureVesk = false;
  int32_t TempsRalentissementArretServiceWindows = 0;
  struct TypeGestionThemesVCL {
    bool themeactif = true;
    bool chargementdepuisfichier = false;
    String fichier = u"Theme/ImplGestionSkin_Theme.vsf";
    bool ModeSombre = false;
  } GestionThemesVCL;
  struct TypeSuggestionSaisieFormatRNVP {
    bool Afficher = true;
  } SuggestionSaisieFormatRNVP;
  bool AutoriserParseurListeAutomatique = true;
  bool ForcerParseurListeAutomatique = false;
  struct TypeGestionDeconnexions {
    bool ActiverTraces = false;
  } GestionDeconnexions;
  bool DemarrerSurPlusPetitEcran = false;
  int32_t LimiteBlocsRangeurOnglets = 3000;
};

// The process-wide record, at its defaults until the option file is read.
TypeOptionsLibrairies& OptionsLibrairies();
