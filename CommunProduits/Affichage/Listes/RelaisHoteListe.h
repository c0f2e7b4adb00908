/*
 * Passes the grid's calls to its host on to protected virtual operations with other names,
 * arguments and results unchanged. The public overrides are final, so a derived host can act only
 * through the renamed operations. Their defaults let a host override just what it needs: the
 * requests are accepted, the notifications do nothing, and the end of a creation and the parser
 * answer false. The class keeps no state of its own.
 */
#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Listes/HoteListe.h"

// The grid's host under other names where the host's published events take the grid's names
// (SurRequeteCreation, SurDeploiement...): a host derives from this class and overrides the
// renamed operations, its events keeping their names. Main thread.
class THoteListeRelais : public THoteListe {
 public:
  bool SurRequeteCreation(TListCoord ACell) final { return DemandeCreation(ACell); }
  bool SurRequeteModification(TListCoord ACell) final { return DemandeModification(ACell); }
  bool SurRequeteSuppression(TListCoord ACell) final { return DemandeSuppression(ACell); }
  bool SurRequeteDeplacement(TListCoord ACell) final { return DemandeDeplacement(ACell); }
  bool SurRequeteSelection(TListCoord ACell) final { return DemandeSelection(ACell); }
  void SurDeploiement(bool ADeployer, uint32_t AArticle) final { Deploiement(ADeployer, AArticle); }
  // AAccept is passed on by reference, so what the renamed operation writes reaches the grid
  // directly.
  void SurAutoriserChangerTailleColonne(int32_t ACol, bool& AAccept) final {
    AutoriserTailleColonne(ACol, AAccept);
  }
  void SurSauverPointeurs() final { SauverPointeurs(); }
  void SurAccederAuPremier(TListCoord ACell) final { AccederAuPremier(ACell); }
  void SurAvancer(TListCoord ACell) final { Avancer(ACell); }
  void SurRestaurerPointeurs() final { RestaurerPointeurs(); }
  void SurAutoriserDeplacementColonne(int32_t ADe, int32_t AVers, bool& AAccept) final {
    AutoriserDeplacementColonne(ADe, AVers, AAccept);
  }
  // ADeplacement is an output as well: the override may change it for the caller.
  void SurContinuerEdition(const TRect& ACellule, TypeToucheDeValidation AFin,
                           TPoint& ADeplacement) final {
    ContinuationEdition(ACellule, AFin, ADeplacement);
  }
  void SurTerminerEdition() final { FinEdition(); }
  bool SurTerminerCreation() final { return FinCreation(); }
  bool SurParseur(const String& ATexte, int32_t& AResultat) final {
    return LigneParseur(ATexte, AResultat);
  }

 protected:
  // Returns true, like the four requests after it: a host overrides one only to refuse in some
  // cases.
  virtual bool DemandeCreation(TListCoord) { return true; }
  virtual bool DemandeModification(TListCoord) { return true; }
  virtual bool DemandeSuppression(TListCoord) { return true; }
  virtual bool DemandeDeplacement(TListCoord) { return true; }
  virtual bool DemandeSelection(TListCoord) { return true; }
  virtual void Deploiement(bool /*ADeployer*/, uint32_t /*AArticle*/) {}
  // Leaves the bool as it came, so the caller's starting value decides when a host does not
  // override it.
  virtual void AutoriserTailleColonne(int32_t, bool&) {}
  virtual void SauverPointeurs() {}
  virtual void AccederAuPremier(TListCoord) {}
  virtual void Avancer(TListCoord) {}
  virtual void RestaurerPointeurs() {}
  virtual void AutoriserDeplacementColonne(int32_t, int32_t, bool&) {}
  virtual void ContinuationEdition(const TRect&, TypeToucheDeValidation, TPoint&) {}
  virtual void FinEdition() {}
  virtual bool FinCreation() { return false; }
  // False leaves AResultat untouched; an override that returns true should have set it.
  virtual bool LigneParseur(const String&, int32_t&) { return false; }
};
