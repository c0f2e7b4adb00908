#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Listes/TypesListe.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"

class TAbstractInfoColonne;
class TAbstractInfoColonneBase;
class TDrawControl;
class THtmlBlock;
class THtmlInLine;
class TVeskListe;

// The internal buttons of the host's vertical bar; the host's AvecBouton properties are indexed by
// these ordinals (bVisuTableAff has none).
enum TypeBoutonInterne : uint8_t {
  bRecherche,
  bCle,
  bCrayon,
  bPlus,
  bPoubelle,
  bDeploiement,
  bVisuTableAff,
  bStat,
  bCumulEnListe,
  bExport,
  bImport,
  bFlecheHaut,
  bFlecheBas
};
KZ_DECRIRE_ENUMERATION(TypeBoutonInterne, bRecherche, bCle, bCrayon, bPlus, bPoubelle, bDeploiement,
                       bVisuTableAff, bStat, bCumulEnListe, bExport, bImport, bFlecheHaut,
                       bFlecheBas)
inline constexpr int32_t kNombreBoutonsInternes = bFlecheBas + 1;

// What a page may do with a cell's text when the list is turned into text.
enum TypeIndexation : uint8_t { idxAjouter, idxRemplacerCellule, idxRemplacerLigne };

// The host's events; as everywhere in the display libraries, an answer comes back through the
// last argument, which arrives holding the answer of a host without handler.
using TFlechesEvent = TDelegue<void(TObject* Sender, bool& ABasEnabled, bool& AHautEnabled)>;
using TNotifyEventTag = TDelegue<void(TObject* Sender, intptr_t ATag)>;
using THintTitreEvent =
    TDelegue<void(TObject* Sender, int32_t ACol, int32_t ARow, String& AResultat)>;
// Events whose sender is the grid itself.
using TQovContinuerEditionProc =
    TDelegue<void(TVeskListe* Sender, TListCoord Cellule, TypeToucheDeValidation ToucheFinale,
                  TListCoord& OffsetSuivant)>;
using TQovTerminerEditionProc = TDelegue<void(TVeskListe* Sender)>;
using TQovTerminerCreationProc = TDelegue<void(TVeskListe* Sender, bool& AResultat)>;
using TListeHitTestEvent = TDelegue<void(
    TObject* ASender, int32_t ACol, int32_t ARow, TAbstractInfoColonne* AInfoCol,
    const std::vector<THtmlBlock*>& AHtmlBlocks, const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TListeBeforeBrowse = TDelegue<void(TObject* ASender, int32_t ACol, int32_t ARow,
                                         THtmlInLine* AHRef, bool& AExecute)>;
using TOnIndexationLigne = TDelegue<void(TObject* ASender, int32_t ACol, int32_t ARow,
                                         TypeIndexation& ATypeIndexation, String& AText)>;
// The grid's mouse is relayed with the host as sender: TMouseEvent (Raccourcis.h), and:
using TMouseMoveEvent = TDelegue<void(TObject* Sender, TShiftState AShift, int32_t AX, int32_t AY)>;
using TDrawControlClick = TDelegue<void(TDrawControl* ACtrl, uint32_t ANumero,
                                        TAbstractInfoColonneBase* AInfoCol, uint8_t AZone)>;
