#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Listes/ArbreListe.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Base/String.h"

class TKzTreeviewListe;

// The structure spy's control tree: one node per control with its layout marks, the subtree
// statistics, the anomalous nodes, the export and the status line. Main thread.

// The tree's left images.
inline constexpr int32_t kImageFicheOuCadre = 0;
inline constexpr int32_t kImageSeulEnfantAlClient = 1;
inline constexpr int32_t kImageMasque = 2;
inline constexpr int32_t kImageDelegue = 3;

inline constexpr StringView kSansNom = u"[PAS DE NOM]";

// A windowed control whose only child is aligned alClient.
bool EstSeulEnfantAlClient(const TControl* AControle);
// On a title panel that neither holds it among its buttons nor places it in a group.
bool EstDelegueSansPlacement(const TControl* AControle);
// The control's Name, or "[PAS DE NOM]".
String NomOuSansNom(const TControl* AControle);

// What a control's node needs to know of its window and its parent.
struct TypeEtatNoeudControle {
  bool ReellementVisible = false;
  bool HorsParent = false;
  bool Delegue = false;
  bool Desynchronise = false;
};
TypeEtatNoeudControle EtatControle(TControl& AControle);

// The node of one control: "Name: TClasse" with its marks, tested in this order: masked,
// delegated, form or frame, disabled, invisible, out of step with its window, lone alClient
// child; windowed controls accept drops.
TypeTreeNode NoeudControle(TControl& AControle);
// The same with its state already known, as the tree's walk knows it.
TypeTreeNode NoeudControle(TControl& AControle, const TypeEtatNoeudControle& AEtat);

// Adds AControle and its descendants under APere, in each one's Controls order; the controls not
// really visible are skipped with their subtree unless AInvisibles. ANoter sees each node added.
// The node's number, 0 when skipped.
using TypeNoterNoeud = std::function<void(TControl& AControle, uint32_t ANumero)>;
uint32_t AjouterNoeudControle(TKzTreeviewListe& AArbre, uint32_t APere, TControl& AControle,
                              bool AInvisibles, const TypeNoterNoeud& ANoter);

// Every node of the subtree of ANumero that has descendants gets " [ total - level/max ]" and
// Numeros [total, level, max].
void AjouterStatistiquesSousArbre(TKzTreeviewListe& AArbre, uint32_t ANumero);

// The nodes marked with images other than the form's alone.
std::vector<uint32_t> NoeudsAnomalies(const TKzTreeviewListe& AArbre);

// The node and its subtree, depth first, one caption a line indented four blanks a level below
// the node's own.
String TexteExportNoeuds(const TKzTreeviewListe& AArbre, uint32_t ANumero);

// The process's resources against the quotas: " RAM: %.fMo - Handles: %d/%d - Handles GDI:
// %d/%d ", the quotas from the machine hive (0 when missing).
String LigneEtatRessources();
