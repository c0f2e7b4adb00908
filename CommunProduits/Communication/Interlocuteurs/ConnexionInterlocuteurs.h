#pragma once

// Joining interlocutors: two local ones become each other's hop, and an interlocutor declares
// its routes on a channel that has just opened.

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

class TInterlocuteur;

// Each of A and B learns the other's routes with the other as hop; nothing when one is inactive.
// When B's side fails, A forgets what it learnt and the failure goes on.
void ConnecterInterlocuteurs(const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B);
void DeconnecterInterlocuteurs(const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B);

// Declares AInterlocuteur's routes through the channel AIntermediaire has just made ready.
void DeclarerInterlocuteursConnectes(TInterlocuteur& AInterlocuteur,
                                     const IPtr<IIntermediaire>& AIntermediaire);
