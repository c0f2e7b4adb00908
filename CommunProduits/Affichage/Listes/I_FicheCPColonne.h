#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/InterfaceDecorateurChoixColonne.h"
#include "CommunProduits/Affichage/Dessin/DescriptifsColonnes.h"
#include "CommunProduits/Affichage/Listes/TypesTransfertVesk.h"
#include "CommunProduits/Affichage/Listes/UtilitairesAffichageColonne.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The column chooser of the lists ("Personnalisation des listes") as its callers and its own list
// columns see it, and the factory that makes it. A list never names the chooser's class: it asks
// the list-services factory for this factory. Main thread.

// Descriptors by column name, names being unique within a list.
using TDescripteursColonnes = std::unordered_map<String, TypeDescriptifColonne>;
// Super-columns by their index (IndexSurcolonne).
using TSurcolonnes = std::map<int32_t, TypeDescriptifColonne>;

class IFicheCPChoixColonne : public IInterface {
 public:
  static constexpr TGUID IID{"{E1944340-5C6C-441F-BC61-A5F82ED3A27F}"};
  using Parent = IInterface;

  // The columns and options; builds the display. A name given twice raises.
  virtual void Initialiser(const std::vector<TypeDescriptifColonne>& ADescripteurs,
                           int32_t ANombreCumulsProposes, StringView ATitre, bool AAvecZeroCumul,
                           int32_t ANombreCumuls, int32_t ANombreCumulsMax, bool ADeuxColonnes) = 0;
  // Shows the default-widths button, whose click runs AOnClick; the button.
  virtual TControl* AfficherBoutonLargeursParDefaut(const TNotifyEvent& AOnClick) = 0;
  // Null does nothing.
  virtual void DefinirDecorateur(IPtr<IDecorateurChoixColonne> ADecorateur) = 0;
  // The decorator's control leaves the form, then the decorator is dropped.
  virtual void LibererDecorateur() = 0;
  // Forgets the columns, before another Initialiser.
  virtual void Vider() = 0;
  virtual void SetCumulsLibres(bool AValeur) = 0;
  virtual void SetAvecSurcolonnes(bool AValeur) = 0;
  virtual void DefinirSurcolonnes(const TSurcolonnes& ASurcolonnes, bool AAvecSurcolonnes) = 0;
  // Every column once, in display order, with whether it is displayed; the number displayed.
  virtual int32_t GetResultat(std::vector<std::pair<String, bool>>& AListe) = 0;
  virtual std::vector<String> GetColonnesAffichees() = 0;
  // The descriptors updated (Rang, Visible, Cumulee), super-columns replaced by their
  // sub-columns.
  virtual std::vector<TypeDescriptifColonne> GetDescripteursResultat() = 0;
  virtual int32_t GetNombreCumuls() = 0;
  virtual int32_t GetNombreCumulsMax() = 0;
  virtual bool GetSaufOrdre() = 0;
  // The column at data row ARow (from 1) of the displayed side, or of the hidden side for any
  // other zone; ERangeError outside the side.
  virtual String GetNomColonne(TypeListeSelection AZone, int32_t ARow) = 0;
  // The chooser's own collections, valid until its next change.
  virtual const std::vector<String>& GetColonnesCumulees() = 0;
  virtual const TDescripteursColonnes& GetDescripteurs() = 0;
  // mrOk for "Valider", mrCancel for "Annuler" or a close.
  virtual int32_t ShowModal() = 0;
  virtual bool GetCumulsLibres() = 0;
};

class IInstanciateurFicheChoixColonne : public IInterface {
 public:
  static constexpr TGUID IID{"{B606F973-F13D-4F22-A976-3F7368FEA518}"};
  using Parent = IInterface;

  // A chooser for AOwner's form, held by the caller's reference only: it is freed at the last
  // release, whatever becomes of AOwner.
  virtual IPtr<IFicheCPChoixColonne> CreerFiche(TWinControl* AOwner) = 0;
  // The same with one number selector per utility of dynamic columns.
  virtual IPtr<IFicheCPChoixColonne> CreerFicheDynamique(
      TWinControl* AOwner,
      const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) = 0;
};
