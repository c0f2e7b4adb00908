#pragma once

// A file descriptor owned by the program; -1 stands for none.
inline constexpr int kDescripteurInvalide = -1;

// close(2); a descriptor of -1 is ignored. Errors are not reported: the descriptor is gone anyway.
void FermerDescripteur(int ADescripteur);
