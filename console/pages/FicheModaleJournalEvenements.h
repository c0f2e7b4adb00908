#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "console/pages/FrameJournalEvenements.h"

// The modal "Journal des événements" of a journal source: the event-journal viewer over the form
// with a close button, as wide as the list needs. Main thread.
class TFicheModaleJournalEvenements : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheModaleJournalEvenements, TKzSkinForm)
  TFicheModaleJournalEvenements(TCleComposant ACle, TComponent* AOwner);

  // ACategories: one category code, every category when empty. The viewer reads the pages
  // (AIndiceJournal is the first one asked before, now always the current page 0 and older ones
  // as the period needs). The application information, the HTTP sessions and the wait service go
  // to the support mail. Shown over the main form, freed afterwards.
  static void Afficher(const IPtr<ISourceJournalEvenements>& ASource, StringView ACategories,
                       int32_t AIndiceJournal, const IPtr<IInformationApplication>& AInformation,
                       const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente);

  TFrameJournalDesEvenements* Frame = nullptr;
  TKzSkinPanel* PanelFermer = nullptr;
  TKzButton* BtnFermer = nullptr;

 protected:
  void InitialiserFiche() override;
};
