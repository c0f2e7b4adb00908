#pragma once

#include <string>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

// A shown form with the rich edit and a plain edit to move the focus to, on a clock the test
// moves; the fixture makes them (Creer) once what the edit finds at its creation is ready.
class TEditionRicheEssai : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  void Creer() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 500, 300);
    FFiche->Show();
    FAutre = CreerComposant<TEdit>(FFiche);
    FAutre->SetParent(FFiche);
    FAutre->SetBounds(10, 250, 100, 24);
    FEdition = CreerComposant<TKzSpellRichEdit>(FFiche);
    FEdition->SetParent(FFiche);
    FEdition->SetBounds(10, 10, 300, 120);
  }

  std::string Texte() const { return EnUtf8(FEdition->GetText()); }
  // The control with its frame, as the screen shows it.
  TBitmap& Image() {
    FImage.SetSize(FEdition->GetWidth(), FEdition->GetHeight());
    FEdition->PaintTo(FImage.GetCanvas(), 0, 0);
    return FImage;
  }
  // The format of [ADebut, AFin), read back from the control (which selects the range).
  CHARFORMAT2 FormatDe(int32_t ADebut, int32_t AFin) {
    CHARRANGE plage{ADebut, AFin};
    FEdition->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&plage));
    CHARFORMAT2 format{};
    format.cbSize = sizeof(format);
    FEdition->Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
  }

  TForm* FFiche = nullptr;
  TEdit* FAutre = nullptr;
  TKzSpellRichEdit* FEdition = nullptr;
  TBitmap FImage;
};
