#include "scene/object/Logger.h"

int main(int, char**)
{
    vantor::Logger::instance();
    return 0;
}
