// A write that goes down until every byte went or the connection failed: a
// TCP send may take only part of a request, and its rest must follow before
// any other byte, or the device reads a broken command. The data tell how
// many bytes went (those leave the data) and the first failure: no byte is
// reported sent that the layer below did not take. A layer below that takes
// nothing and names no failure ends it with 1117.
#pragma once

class Data;
class LinkedComponent;

void dov3WriteAll(LinkedComponent* lower, Data& data);
