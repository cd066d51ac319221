// panlink-sim: the device simulator. The device models and the pty server arrive with the link work.

#include <iostream>

int main() {
    std::cerr << "panlink-sim: no device models yet\n";
    return 2;
}
